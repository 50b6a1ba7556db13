#include "u110/solver.h"

#include <bit>

#include "u110/candidates.h"
#include "u110/tasks.h"

namespace {

// One level of the search from the snapshot, whose units' digits and count of
// filled cells the caller knows: the level above placed one digit more on its
// own board, so they need not be counted afresh.
void SolveFrom(TGrid& grid, const TCells& snapshot, TUnitDigits units, int32_t filled) {
  grid.Cells = snapshot;
  grid.Solved = filled == 81;
  if (grid.Solved) return;

  // Filling pass: a digit placed here is seen at once by the cells visited
  // after it, in this pass and the next ones.
  bool changed = true;
  while (changed) {
    changed = false;
    for (int32_t column = 1; column <= 9; ++column)
      for (int32_t row = 1; row <= 9; ++row) {
        int32_t& cell = grid.Cells.Cell[row - 1][column - 1];
        if (cell != 0) continue;
        const uint16_t free = FreeDigits(units, row, column);
        if (free == 0) return;  // dead end: the board stays as it is now
        if (SingleDigit(free)) {
          cell = std::countr_zero(free);
          NoteDigit(units, row, column, cell);
          changed = true;
        }
      }
  }

  TCells next = grid.Cells;
  int32_t lastRow = 0, lastColumn = 0;
  filled = CountFilled(next, lastRow, lastColumn);
  grid.Solved = filled == 81;
  if (grid.Solved) return;

  const uint16_t free = FreeDigits(units, lastRow, lastColumn);
  for (int32_t digit = 1; digit <= 9; ++digit) {
    if (!(free & (1u << digit))) continue;
    At(next, lastRow, lastColumn) = digit;
    TUnitDigits nextUnits = units;
    NoteDigit(nextUnits, lastRow, lastColumn, digit);
    SolveFrom(grid, next, nextUnits, filled + 1);
    if (grid.Solved) return;
  }
}

}  // namespace

void SolveGrid(TGrid& grid, TCells snapshot) {
  int32_t lastRow = 0, lastColumn = 0;
  SolveFrom(grid, snapshot, UnitDigits(snapshot), CountFilled(snapshot, lastRow, lastColumn));
}

void TaskK() {
  SolveGrid(Board, Board.Cells);
  PrintGrid(Board.Cells, "k) ");
}
