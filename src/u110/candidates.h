#pragma once
// Candidate digits of a sudoku cell: the digits 1-9 that occur nowhere in its
// row, its column and its 3x3 box, ascending. A filled cell's own digit counts
// as occurring too. Tasks h) to j) ask for them, fill the single-candidate
// cells, and print the board after that fill.

#include <cstdint>
#include <string>

#include "u110/grid.h"

/// The digits present in each row, column and box, as bit d for digit d.
struct TUnitDigits {
  uint16_t Row[9] = {};
  uint16_t Column[9] = {};
  uint16_t Box[9] = {};
};

/// Index 0..8 of the box of [row, column] (both 1..9), boxes counted row-major.
inline int32_t BoxOf(int32_t row, int32_t column) {
  return (row - 1) / 3 * 3 + (column - 1) / 3;
}

/// The digits of every unit of the board.
TUnitDigits UnitDigits(const TCells& cells);

/// Records a digit placed at [row, column] (both 1..9) in its three units.
inline void NoteDigit(TUnitDigits& units, int32_t row, int32_t column, int32_t digit) {
  const uint16_t bit = static_cast<uint16_t>(1u << digit);
  units.Row[row - 1] |= bit;
  units.Column[column - 1] |= bit;
  units.Box[BoxOf(row, column)] |= bit;
}

/// The candidates of [row, column] (both 1..9) as bits 1..9.
inline uint16_t FreeDigits(const TUnitDigits& units, int32_t row, int32_t column) {
  return static_cast<uint16_t>(
      ~(units.Row[row - 1] | units.Column[column - 1] | units.Box[BoxOf(row, column)]) & 0x3FEu);
}

/// Whether the bits hold exactly one digit. (Without a popcount instruction in
/// the target, std::popcount and std::has_single_bit are library calls.)
inline bool SingleDigit(uint16_t digits) { return digits != 0 && (digits & (digits - 1)) == 0; }

/// The digits of the bits 1..9, ascending, as text ("" when none).
std::string DigitString(uint16_t digits);

/// The candidate string of [row, column]; an index outside 1..9 is "Range check error".
std::string Candidates(const TCells& cells, int32_t row, int32_t column);

/// The cells that task i) found: for entry n (1..Count) its column, row and digit.
/// Holds at most 60 entries.
struct TSingleList {
  int32_t Column[60];
  int32_t Row[60];
  int32_t Digit[60];
  int32_t Count = 0;
};
