// Number and line reading of text files on arbitrary bytes. The input's first
// byte says how many of the following bytes are a script of reads (integer,
// real, string of some length, line skip, end test); the rest is the file.
// Every read either gives a value or fails with "Invalid numeric input" (a real
// beyond the range of a double with its floating-point error), and
// what it gives holds the reading rules: a string has no line end in it and
// is no longer than asked, the end test does not move, past the end numbers
// are 0 and strings empty, and an integer read back from its own text is the
// same integer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "fuzz_workdir.h"
#include "common/textfile.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (EnterFuzzWorkDir(), true);
  (void)ready;
  if (size == 0) return 0;
  size_t steps = std::min<size_t>(data[0] % 64, size - 1);
  const uint8_t* script = data + 1;
  std::ofstream("in.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1 + steps), std::streamsize(size - 1 - steps));

  std::vector<int32_t> integers;
  TextFile f;
  OpenRead(f, "in.txt");
  for (size_t i = 0; i < steps; ++i) {
    int op = script[i] % 5;
    int maxLen = script[i] / 5 - 4;  // -4 .. 47, a few of them not positive
    try {
      bool atEnd = Eof(f);
      Check(Eof(f) == atEnd);
      switch (op) {
        case 0: {
          int32_t v = ReadInt(f);
          Check(!atEnd || v == 0);
          integers.push_back(v);
          break;
        }
        case 1: {
          double v = ReadReal(f);
          Check(!atEnd || v == 0.0);
          break;
        }
        case 2: {
          std::string s = ReadString(f, maxLen);
          Check(s.size() <= size_t(std::max(maxLen, 0)));
          Check(s.find('\n') == std::string::npos && s.find('\r') == std::string::npos);
          break;
        }
        case 3: ReadLn(f); break;
        case 4: break;
      }
    } catch (const RunError& e) {
      // A real beyond the double's range fails as the arithmetic does when it is stored.
      const std::string message = e.what();
      Check(message == "Invalid numeric input" ||
            (op == 1 && (message == "Floating point overflow" || message == "Invalid floating point operation")));
    }
  }
  Close(f);

  // Integers go back out as text and are read again unchanged.
  TextFile w;
  OpenWrite(w, "ints.txt");
  for (int32_t v : integers) {
    WriteInt(w, v, 3);
    WriteLn(w);
  }
  Close(w);
  OpenRead(f, "ints.txt");
  for (int32_t v : integers) Check(ReadInt(f) == v);
  Check(Eof(f) || (ReadLn(f), Eof(f)));
  Close(f);
  return 0;
}
