// A whole reference run on arbitrary bytes as "VSTUP.IN": it either writes the
// answer lines or stops with a run-time error, and in both cases leaves no file
// open, and a result file that begins with the two fixed lines and ends its
// lines with CR LF. A crash, a sanitizer report or a hang is a fault.
//
// Two tasks search, and their work grows with what the input asks: task m)
// looks for the m-th balanced prefix after n, and task k) searches the puzzle
// of task g) depth first, which for a puzzle without a solution means walking
// the whole tree. Inputs with n or m far beyond the stored tests, or whose
// puzzle repeats a given digit in a unit or cannot be searched in k)'s order
// within a bound, are skipped; they are found by reading the file in the
// run's order.

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "fuzz_workdir.h"
#include "common/textfile.h"
#include "u110/candidates.h"
#include "u110/grid.h"
#include "u110/reference.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}


// True when a digit stands twice in a row, column or box: such a puzzle has
// no solution, found only when the whole tree is walked.
bool GivensConflict(const TCells& cells) {
  TUnitDigits units;
  for (int32_t r = 1; r <= 9; ++r)
    for (int32_t c = 1; c <= 9; ++c) {
      int32_t digit = At(cells, r, c);
      if (digit == 0) continue;
      if (!(FreeDigits(units, r, c) & (1u << digit))) return true;
      NoteDigit(units, r, c, digit);
    }
  return false;
}

// A search in the order of task k) (filling passes column by column, a dead
// end at a cell without candidates, branching on the last empty cell), that
// only counts its levels; false once they exceed the budget, or when it fails.
bool SearchFinishes(TCells cells, int64_t& budget) {
  if (--budget < 0) return false;
  int32_t row = 0, column = 0;
  if (CountFilled(cells, row, column) == 81) return true;
  TUnitDigits units = UnitDigits(cells);
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t c = 1; c <= 9; ++c)
      for (int32_t r = 1; r <= 9; ++r) {
        if (At(cells, r, c) != 0) continue;
        const uint16_t free = FreeDigits(units, r, c);
        if (free == 0) return false;
        if (std::has_single_bit(free)) {
          At(cells, r, c) = std::countr_zero(free);
          NoteDigit(units, r, c, At(cells, r, c));
          changed = true;
        }
      }
  }
  if (CountFilled(cells, row, column) == 81) return true;
  const uint16_t free = FreeDigits(units, row, column);
  for (int32_t digit = 1; digit <= 9 && budget >= 0; ++digit) {
    if (!(free & (1u << digit))) continue;
    At(cells, row, column) = digit;
    if (SearchFinishes(cells, budget)) return true;
  }
  return false;
}

// Reads the input as the run does, up to the two numbers of tasks l) to n).
// False when the puzzle or the numbers are out of bounds; true also when the
// run would stop at a read before them.
bool SearchesInBounds() {
  try {
    TextFile f;
    OpenRead(f, "VSTUP.IN");
    ReadInt(f);                               // b)
    for (int i = 0; i < 4; ++i) ReadReal(f);  // c), d)
    ReadReal(f), ReadReal(f), ReadLn(f);      // e)
    TCells cells = Board.Cells;               // the board keeps what a row leaves alone
    for (int i = 0; i < 18; ++i) {            // f), g)
      std::string line = ReadString(f, 9);
      ReadLn(f);
      ApplyGridRow(cells, i % 9 + 1, line);
    }
    int64_t budget = 1000;  // the stored puzzles need at most 90 levels
    if (GivensConflict(cells) || (SearchFinishes(cells, budget), budget < 0)) return false;
    for (int i = 0; i < 3; ++i) ReadInt(f), ReadInt(f), ReadLn(f);  // h)
    int32_t n = ReadInt(f), m = ReadInt(f);
    return -10000000 <= n && n <= 10000000 && m <= 30;
  } catch (const RunError&) {
    return true;  // the run stops at this read as well
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (EnterFuzzWorkDir(), true);
  (void)ready;
  std::ofstream("VSTUP.IN", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!SearchesInBounds()) return 0;

  int probe = open(".", O_RDONLY);
  close(probe);
  try {
    RunReference("pp.pp");
  } catch (const RunError&) {
  }
  int next = open(".", O_RDONLY);
  close(next);
  Check(next == probe);  // both files closed on every path

  std::ifstream in("pp.pp", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Check(out.rfind("MENO: Novy Ziak 1A G.Obec\r\na) Kocurkovsky programatorsky institut.\r\n", 0) == 0);
  // Every line ends with CR LF: no LF stands alone.
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] == '\n') Check(i > 0 && out[i - 1] == '\r');
  return 0;
}
