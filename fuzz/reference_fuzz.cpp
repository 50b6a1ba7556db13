// A whole reference run on arbitrary bytes as "VSTUP.IN": it either writes the
// answer lines or stops with a run-time error, and in both cases leaves no file
// open, and a result file that begins with the two fixed lines and ends its
// lines with CR LF. A crash, a sanitizer report or a hang is a fault.
//
// Two tasks search, and their work grows with what the input asks: task m)
// looks for the m-th balanced prefix after n, and task k) searches the puzzle
// of task g), which the search does not check: a puzzle whose givens repeat a
// digit in a row, column or box has no solution, and the search then walks the
// whole tree. Inputs with n or m far beyond the stored tests, or with such a
// puzzle, are skipped; they are found by reading the file in the run's order.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "fuzz_workdir.h"
#include "common/textfile.h"
#include "u110/grid.h"
#include "u110/reference.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}


// True when a digit stands twice in a row, column or box of the cells.
bool GivensConflict(const TCells& cells) {
  for (int32_t unit = 0; unit < 27; ++unit) {
    unsigned seen = 0;
    for (int32_t i = 0; i < 9; ++i) {
      int32_t row = unit < 9 ? unit : unit < 18 ? i : (unit - 18) / 3 * 3 + i / 3;
      int32_t column = unit < 9 ? i : unit < 18 ? unit - 9 : (unit - 18) % 3 * 3 + i % 3;
      int32_t v = At(cells, row + 1, column + 1);
      if (v == 0) continue;
      if (seen & (1u << v)) return true;
      seen |= 1u << v;
    }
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
    if (GivensConflict(cells)) return false;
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
