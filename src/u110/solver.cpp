#include "u110/solver.h"

#include <bit>

#include "u110/candidates.h"
#include "u110/tasks.h"

void SolveGrid(TGrid& grid, TCells snapshot) {
  grid.Cells = snapshot;
  int32_t lastRow = 0, lastColumn = 0;
  grid.Solved = CountFilled(snapshot, lastRow, lastColumn) == 81;
  if (grid.Solved) return;

  // Filling pass: a digit placed here is seen at once by the cells visited
  // after it, in this pass and the next ones.
  TUnitDigits units = UnitDigits(grid.Cells);
  bool changed = true;
  while (changed) {
    changed = false;
    for (int32_t column = 1; column <= 9; ++column)
      for (int32_t row = 1; row <= 9; ++row) {
        int32_t& cell = grid.Cells.Cell[row - 1][column - 1];
        if (cell != 0) continue;
        const uint16_t free = FreeDigits(units, row, column);
        if (free == 0) return;  // dead end: the board stays as it is now
        if (std::has_single_bit(free)) {
          cell = std::countr_zero(free);
          NoteDigit(units, row, column, cell);
          changed = true;
        }
      }
  }

  snapshot = grid.Cells;
  grid.Solved = CountFilled(snapshot, lastRow, lastColumn) == 81;
  if (grid.Solved) return;

  const uint16_t free = FreeDigits(units, lastRow, lastColumn);
  for (int32_t digit = 1; digit <= 9; ++digit) {
    if (!(free & (1u << digit))) continue;
    At(snapshot, lastRow, lastColumn) = digit;
    SolveGrid(grid, snapshot);
    if (grid.Solved) return;
  }
}

void TaskK() {
  SolveGrid(Board, Board.Cells);
  PrintGrid(Board.Cells, "k) ");
}
