#include "Unit1/plain_view.h"

#include "common/textfile.h"

void TPlainView::Clear() { Lines.clear(); }

void TPlainView::AppendLine(const std::string& line) { Lines.push_back(line); }

void TPlainView::LoadFromFile(const std::string& name) {
  constexpr int kChunk = 4096;
  TextFile f;
  OpenRead(f, name);
  std::vector<std::string> loaded;
  while (!Eof(f)) {
    // A line of any length arrives in chunks; a short chunk ends it.
    std::string line, chunk;
    do {
      chunk = ReadString(f, kChunk);
      line += chunk;
    } while (chunk.size() == kChunk);
    ReadLn(f);
    loaded.push_back(std::move(line));
  }
  Close(f);
  Lines = std::move(loaded);
}
