#pragma once
// The sudoku board of tasks f) to k). There is one board for the program's
// whole life: a read changes only the cells whose character is "." (empty) or
// a digit 1-9, so any other character keeps what an earlier read left there.

#include <cstdint>
#include <string_view>

#include "common/errors.h"

struct TCells {
  int32_t Cell[9][9] = {};  // [row - 1][column - 1]: 0 empty, else the digit
  bool operator==(const TCells&) const = default;
};

struct TGrid {
  TCells Cells;
  int32_t Known = 0;    // filled cells, as last counted by GridStatistics or CheckGrid
  bool Solved = false;  // set by SolveGrid: the board it left is complete
};

/// The board of the reference solver; all zero at start and never cleared.
extern TGrid Board;

/// The cell [row, column], both counted from 1; any other index is "Range check error".
inline int32_t& At(TCells& cells, int32_t row, int32_t column) {
  if (row < 1 || row > 9 || column < 1 || column > 9) ThrowRangeCheck();
  return cells.Cell[row - 1][column - 1];
}
inline int32_t At(const TCells& cells, int32_t row, int32_t column) {
  return At(const_cast<TCells&>(cells), row, column);
}

/// Applies one board line to a row: only its first nine characters count, a
/// short line counts as padded with "."; "." empties a cell, "1".."9" set it,
/// anything else leaves it as it was.
void ApplyGridRow(TCells& cells, int32_t row, std::string_view line);

/// Reads the next nine lines of InputFile into the board's cells.
void ReadGrid(TGrid& grid);

/// Writes nine lines to ResultFile: the prefix, then the row with "." for empty cells.
void PrintGrid(const TCells& cells, std::string_view prefix);

/// Number of filled cells. The last empty cell in row-major order goes to the
/// out-parameters, which stay untouched when no cell is empty.
int32_t CountFilled(const TCells& cells, int32_t& lastEmptyRow, int32_t& lastEmptyColumn);

/// Sets Known and writes the four lines of given and missing digits.
void GridStatistics(TGrid& grid, std::string_view prefix);
