/*
 * Reads, prints, counts and checks the sudoku board for tasks f) and g). TaskF and TaskG each read
 * the next nine lines of InputFile into the one global Board, print it under their prefix and pass
 * it to CheckGrid. TaskG also runs GridStatistics first, which stores the filled count in
 * Board.Known, and then picks a difficulty from that count. Because ApplyGridRow overwrites only
 * cells whose character is "." or a digit, g)'s board keeps whatever f)'s read left in cells whose
 * character is anything else.
 */
#include "u110/grid.h"

#include <string>

#include "common/numtext.h"

#include "u110/checker.h"
#include "u110/reference.h"
#include "u110/tasks.h"

TGrid Board;

void ApplyGridRow(TCells& cells, int32_t row, std::string_view line) {
  for (int32_t column = 1; column <= 9; ++column) {
    // A line shorter than nine characters reads as padded with "."; the line "12", for example,
    // empties columns 3 to 9.
    char ch = static_cast<size_t>(column) <= line.size() ? line[column - 1] : '.';
    if (ch == '.')
      At(cells, row, column) = 0;
    else if (ch >= '1' && ch <= '9')
      At(cells, row, column) = ch - '0';
  }
}

void ReadGrid(TGrid& grid) {
  for (int32_t row = 1; row <= 9; ++row) {
    std::string line = ReadString(InputFile, 9);
    ReadLn(InputFile);
    ApplyGridRow(grid.Cells, row, line);
  }
}

void PrintGrid(const TCells& cells, std::string_view prefix) {
  for (int32_t row = 1; row <= 9; ++row) {
    std::string line(prefix);
    for (int32_t column = 1; column <= 9; ++column) {
      int32_t v = At(cells, row, column);
      // Cells hold only 0 to 9, so each digit is one character and every printed row is the prefix
      // plus exactly nine characters.
      line += v == 0 ? std::string(".") : IntText(v);
    }
    WriteStr(ResultFile, line);
    WriteLn(ResultFile);
  }
}

int32_t CountFilled(const TCells& cells, int32_t& lastEmptyRow, int32_t& lastEmptyColumn) {
  int32_t count = 0;
  for (int32_t row = 1; row <= 9; ++row)
    for (int32_t column = 1; column <= 9; ++column) {
      if (At(cells, row, column) > 0) {
        ++count;
      } else {
        lastEmptyRow = row;
        lastEmptyColumn = column;
      }
    }
  return count;
}

// One statistics line: the label and the count, optionally with the count's
// share of the 81 cells (division first, in extended precision).
static void WriteCountLine(std::string_view prefix, std::string_view label, int32_t count,
                           bool withPercent) {
  WriteStr(ResultFile, prefix);
  WriteStr(ResultFile, label);
  WriteInt(ResultFile, count);
  if (withPercent) {
    WriteStr(ResultFile, " precenta: ");
    // Example: a count of 30 gives 30/81 = 0.370370…, times 100 = 37.037…, written as "37.04".
    WriteReal(ResultFile, static_cast<Extended>(count) / 81 * 100, 0, 2);
    WriteStr(ResultFile, "%");
  }
  WriteLn(ResultFile);
}

void GridStatistics(TGrid& grid, std::string_view prefix) {
  // CountFilled requires these out-parameters, but the statistics only need the count.
  int32_t unusedRow = 0, unusedColumn = 0;
  grid.Known = CountFilled(grid.Cells, unusedRow, unusedColumn);
  // Example: 30 given digits leave 81 - 30 = 51 to fill.
  const int32_t missing = SubInt(81, grid.Known);
  WriteCountLine(prefix, "Zname cifry: ", grid.Known, false);
  WriteCountLine(prefix, "Doplnit: ", missing, false);
  WriteCountLine(prefix, "Zname cifry: ", grid.Known, true);
  WriteCountLine(prefix, "Doplnit: ", missing, true);
}

void TaskF() {
  ReadGrid(Board);
  PrintGrid(Board.Cells, "f) ");
  CheckGrid(Board, "f) ");
}

void TaskG() {
  ReadGrid(Board);
  PrintGrid(Board.Cells, "g) ");
  GridStatistics(Board, "g) ");
  CheckGrid(Board, "g) ");
  // A board with every cell given is no puzzle and gets no difficulty.
  const char* difficulty = nullptr;
  // With these thresholds, 0 to 25 given is Difficult, 26 to 29 is Normal and 30 to 80 is Easy.
  if (Board.Known <= 25)
    difficulty = "Difficult";
  else if (Board.Known <= 29)
    difficulty = "Normal";
  else if (Board.Known <= 80)
    difficulty = "Easy";
  if (difficulty != nullptr) {
    WriteStr(ResultFile, "g) Obtiaznost: ");
    WriteStr(ResultFile, difficulty);
    WriteLn(ResultFile);
  }
}
