/*
 * Turns a board into one digit mask per row, column and box, and takes a cell's candidates as the
 * bits 1..9 set in none of its three masks. Task h) answers three queried cells read from the
 * input. Task i) writes every empty cell that has exactly one candidate and then fills those
 * cells. Task j) prints the board as it stands, so it shows i)'s fill only when run after it.
 */
#include "u110/candidates.h"

#include <bit>

#include "common/numtext.h"
#include "u110/reference.h"
#include "u110/tasks.h"

// Only positive values are noted; empty cells (0) add nothing to any mask.
TUnitDigits UnitDigits(const TCells& cells) {
  TUnitDigits units;
  for (int32_t row = 1; row <= 9; ++row)
    for (int32_t column = 1; column <= 9; ++column) {
      const int32_t v = cells.Cell[row - 1][column - 1];
      if (v > 0) NoteDigit(units, row, column, v);
    }
  return units;
}

// Bit 0 is never read; for example, 0x0A4 has bits 2, 5 and 7 set and gives "257".
std::string DigitString(uint16_t digits) {
  std::string text;
  for (int32_t d = 1; d <= 9; ++d)
    if (digits & (1u << d)) text += static_cast<char>('0' + d);
  return text;
}

std::string Candidates(const TCells& cells, int32_t row, int32_t column) {
  // The range is checked first because FreeDigits indexes the masks with row - 1 and column - 1.
  if (row < 1 || row > 9 || column < 1 || column > 9) ThrowRangeCheck();
  return DigitString(FreeDigits(UnitDigits(cells), row, column));
}

static void WriteOptionsLine(std::string_view prefix, int32_t row, int32_t column,
                             const std::string& candidates) {
  WriteStr(ResultFile, prefix);
  WriteStr(ResultFile, "Moznosti [");
  WriteInt(ResultFile, row);
  WriteStr(ResultFile, ",");
  WriteInt(ResultFile, column);
  WriteStr(ResultFile, "]: ");
  WriteStr(ResultFile, candidates);
  WriteLn(ResultFile);
}

void TaskH() {
  // Each query is a row and a column, and the rest of that input line is skipped.
  for (int query = 1; query <= 3; ++query) {
    const int32_t row = ReadInt(InputFile);
    const int32_t column = ReadInt(InputFile);
    ReadLn(InputFile);
    WriteOptionsLine("h) ", row, column, Candidates(Board.Cells, row, column));
  }
}

void TaskI() {
  TSingleList singles;
  // Every cell is judged on the board as it was before the scan; the cells
  // found are filled only afterwards, so one find never narrows another.
  const TUnitDigits units = UnitDigits(Board.Cells);
  // Columns form the outer loop, so the lines come out ordered by column, then by row.
  for (int32_t column = 1; column <= 9; ++column)
    for (int32_t row = 1; row <= 9; ++row) {
      if (At(Board.Cells, row, column) != 0) continue;
      const uint16_t free = FreeDigits(units, row, column);
      if (!SingleDigit(free)) continue;
      // A single bit's position is its digit: a free mask of 0x040 gives 6.
      const int32_t digit = std::countr_zero(free);
      WriteOptionsLine("i) ", row, column, IntText(digit));
      singles.Count = AddInt(singles.Count, 1);
      // The line for a 61st cell is already written when the range error is raised.
      if (singles.Count > 60) ThrowRangeCheck();
      singles.Column[singles.Count - 1] = column;
      singles.Row[singles.Count - 1] = row;
      singles.Digit[singles.Count - 1] = digit;
    }
  for (int32_t n = 1; n <= singles.Count; ++n)
    At(Board.Cells, singles.Row[n - 1], singles.Column[n - 1]) = singles.Digit[n - 1];
}

void TaskJ() { PrintGrid(Board.Cells, "j) "); }
