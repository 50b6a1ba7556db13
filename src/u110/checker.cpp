/*
 * Checks a board against the sudoku rules, one unit at a time. Each row, column and box is tallied
 * into the shared DigitTally, which is cleared before every unit. ReportUnit then reads that tally
 * to write the findings, and a single error counter runs through all 27 units. A missing digit is
 * reported only when all 81 cells are filled.
 */
#include "u110/checker.h"

#include <cstring>
#include <string>

#include "common/numtext.h"

#include "u110/reference.h"

uint8_t DigitTally[10];

static const uint8_t kNoDigits[10] = {};

// Values outside 0..9 raise a range error before they index the tally; empty cells land in slot 0,
// which is never reported.
static void TallyCell(int32_t value) {
  if (value < 0 || value > 9) ThrowRangeCheck();
  ++DigitTally[value];
}

static void WriteFinding(std::string_view prefix, int32_t digit, std::string_view text,
                         std::string_view unit, int32_t& errors) {
  // The count rises with each line written, so the closing total equals the number of finding
  // lines.
  errors = AddInt(errors, 1);
  WriteStr(ResultFile, prefix);
  WriteInt(ResultFile, digit);
  WriteStr(ResultFile, text);
  WriteStr(ResultFile, unit);
  WriteLn(ResultFile);
}

// Reports the tally of one unit: missing digits first (full board only), then repeated ones.
static void ReportUnit(std::string_view prefix, bool full, std::string_view missingText,
                       std::string_view repeatedText, std::string_view unit, int32_t& errors) {
  if (full)
    for (int32_t d = 1; d <= 9; ++d)
      if (DigitTally[d] == 0) WriteFinding(prefix, d, missingText, unit, errors);
  for (int32_t d = 1; d <= 9; ++d)
    if (DigitTally[d] > 1) WriteFinding(prefix, d, repeatedText, unit, errors);
}

void CheckGrid(TGrid& grid, std::string_view prefix) {
  int32_t unusedRow = 0, unusedColumn = 0;
  // Only the filled count is used; the row and column that CountFilled also returns are ignored.
  grid.Known = CountFilled(grid.Cells, unusedRow, unusedColumn);
  const bool full = grid.Known == 81;
  int32_t errors = 0;

  for (int32_t r = 1; r <= 9; ++r) {
    // The tally is shared and global, so it must be cleared here, or counts from the previous unit
    // would carry over.
    std::memcpy(DigitTally, kNoDigits, sizeof DigitTally);
    for (int32_t c = 1; c <= 9; ++c) TallyCell(At(grid.Cells, r, c));
    ReportUnit(prefix, full, " sa nevyskytuje v riadku: ", " je viac krat v riadku: ",
               IntText(r), errors);
  }
  for (int32_t c = 1; c <= 9; ++c) {
    std::memcpy(DigitTally, kNoDigits, sizeof DigitTally);
    for (int32_t r = 1; r <= 9; ++r) TallyCell(At(grid.Cells, r, c));
    ReportUnit(prefix, full, " sa nevyskytuje v stlpci: ", " je viac krat v stlpci: ",
               IntText(c), errors);
  }
  // Box k,l covers rows 3k-2..3k and columns 3l-2..3l; for example, k=2, l=3 is rows 4-6 and
  // columns 7-9, reported as "2,3".
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t l = 1; l <= 3; ++l) {
      std::memcpy(DigitTally, kNoDigits, sizeof DigitTally);
      for (int32_t r = 3 * k - 2; r <= 3 * k; ++r)
        for (int32_t c = 3 * l - 2; c <= 3 * l; ++c) TallyCell(At(grid.Cells, r, c));
      ReportUnit(prefix, full, " sa nevyskytuje v stvorci: ", " je viac krat v stvorci: ",
                 IntText(k) + "," + IntText(l), errors);
    }

  WriteStr(ResultFile, prefix);
  WriteStr(ResultFile, "Pocet chyb: ");
  WriteInt(ResultFile, errors);
  WriteLn(ResultFile);
}
