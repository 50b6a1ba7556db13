#pragma once
// The sudoku rule check: every row, column and 3x3 box holds each digit 1-9
// exactly once. A digit repeated in a unit is always a finding; a missing digit
// is one only on a full board, since empty cells could still supply it.

#include <cstdint>
#include <string_view>

#include "u110/grid.h"

/// How often each value 0..9 occurs in the unit being checked (0 counts empty cells).
extern uint8_t DigitTally[10];

/// Sets Known and writes one line per finding, rows first, then columns, then
/// boxes, and last the line with the number of findings.
void CheckGrid(TGrid& grid, std::string_view prefix);
