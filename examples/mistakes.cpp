// An example candidate program with a few typical mistakes. It takes the
// reference solver's correct answers (the bench's core is linked in) and
// spoils them the way examinees often do:
//   - no "MENO:" line (the name is forgotten);
//   - the a) sentence without its full stop (a wrong line);
//   - the tower height one centimetre too high, as rounding gives where the
//     task truncates;
//   - a leftover debugging line, which costs a surplus-line penalty.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "u110/reference.h"

namespace {

const char* const kScratch = "mistakes.tmp";

// "c) Vyska veze: 30m 65cm" becomes "c) Vyska veze: 30m 66cm".
std::string RoundedHeight(std::string line) {
  size_t cm = line.rfind("cm");
  size_t start = line.rfind(' ', cm);
  if (cm == std::string::npos || start == std::string::npos) return line;
  int value = std::stoi(line.substr(start + 1, cm - start - 1));
  return line.substr(0, start + 1) + std::to_string(value + 1) + "cm";
}

}  // namespace

int main() {
  try {
    RunReference(kScratch);
  } catch (const RunError& e) {
    std::fprintf(stderr, "%s.\n", e.what());
    return 1;
  }
  std::vector<std::string> lines;
  {
    std::ifstream in(kScratch, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("MENO:", 0) == 0) continue;
      if (line.rfind("a) ", 0) == 0 && !line.empty() && line.back() == '.') line.pop_back();
      if (line.rfind("c) ", 0) == 0) line = RoundedHeight(line);
      lines.push_back(line);
    }
  }
  std::remove(kScratch);
  lines.push_back("Hotovo, pocitam dalej...");
  std::ofstream out("Kraj.out", std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return out ? 0 : 1;
}
