#pragma once
// The sudoku solver of task k): a depth-first search that, at every level,
// first fills the single-candidate cells column by column until nothing
// changes, then tries each candidate of the last empty cell in row-major order
// in ascending order. Its order decides which solution a puzzle with several
// gets, and which dead end a puzzle with none leaves on the board.

#include "u110/grid.h"

/// Searches from the snapshot, leaving the result in grid.Cells: on success the
/// solution with Solved true, else the board of the last dead end. Known stays.
void SolveGrid(TGrid& grid, TCells snapshot);
