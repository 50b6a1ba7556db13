// A whole reference run on arbitrary bytes as "VSTUP.IN": it either writes the
// answer lines or stops with a run-time error, and in both cases leaves no file
// open, and a result file that begins with the two fixed lines and ends its
// lines with CR LF. A crash, a sanitizer report or a hang is a fault.
//
// The work of task m) grows with its numbers n and m (it searches for the m-th
// balanced prefix after n), so inputs whose n or m lie far beyond the stored
// tests are skipped: they are found by reading the file in the run's own order.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "fuzz_workdir.h"
#include "common/textfile.h"
#include "u110/reference.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}


// Reads the input as the run does, up to the two numbers of tasks l) to n).
// False when the run would stop before them, or when they are out of bounds.
bool TernaryNumbersInBounds() {
  try {
    TextFile f;
    OpenRead(f, "VSTUP.IN");
    ReadInt(f);                                   // b)
    for (int i = 0; i < 4; ++i) ReadReal(f);      // c), d)
    ReadReal(f), ReadReal(f), ReadLn(f);          // e)
    for (int i = 0; i < 18; ++i) ReadString(f, 9), ReadLn(f);  // f), g)
    for (int i = 0; i < 3; ++i) ReadInt(f), ReadInt(f), ReadLn(f);  // h)
    int32_t n = ReadInt(f), m = ReadInt(f);
    return -10000000 <= n && n <= 10000000 && m <= 30;
  } catch (const RunError&) {
    return true;  // the run stops at this read as well, before any search
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (EnterFuzzWorkDir(), true);
  (void)ready;
  std::ofstream("VSTUP.IN", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!TernaryNumbersInBounds()) return 0;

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
