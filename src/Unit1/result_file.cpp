#include "Unit1/result_file.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "common/textfile.h"

TRiadok MakeRiadok(std::string_view text) {
  TRiadok line;
  line.Length = static_cast<uint8_t>(std::min<size_t>(text.size(), kLineMax));
  std::memcpy(line.Chars.data(), text.data(), line.Length);
  return line;
}

std::string_view LineText(const TRiadok& line) { return {line.Chars.data(), line.Length}; }

std::string_view TrimControls(std::string_view text) {
  auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && control(text.front())) text.remove_prefix(1);
  while (!text.empty() && control(text.back())) text.remove_suffix(1);
  return text;
}

bool LineLess(const TRiadok& a, const TRiadok& b) {
  // memcmp compares as unsigned char, so bytes 128-255 sort after the letters.
  int c = std::memcmp(a.Chars.data(), b.Chars.data(), std::min(a.Length, b.Length));
  return c < 0 || (c == 0 && a.Length < b.Length);
}

bool LineEqual(const TRiadok& a, const TRiadok& b) {
  return a.Length == b.Length && std::memcmp(a.Chars.data(), b.Chars.data(), a.Length) == 0;
}

TResultFile LoadResultFile(const std::string& name) {
  TResultFile result;
  TextFile f;
  OpenRead(f, name);
  while (!Eof(f)) {
    std::string read = ReadString(f, kLineMax);
    ReadLn(f);  // the part beyond 55 characters is discarded unread
    auto first = read.empty() ? 0 : static_cast<unsigned char>(read.front());
    result.FirstChars[first] = AddInt(result.FirstChars[first], 1);
    result.Lines.push_back(MakeRiadok(TrimControls(read)));
    result.Count = AddInt(result.Count, 1);
  }
  Close(f);
  // Equal lines cannot be told apart, so any correct sort gives the order of
  // the original exchange passes.
  std::sort(result.Lines.begin(), result.Lines.end(), LineLess);
  return result;
}

TRiadok FindName(const TRiadky& lines, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    std::string_view text = LineText(lines[i]);
    if (text.find("MENO:") != std::string_view::npos) return MakeRiadok(TrimControls(text.substr(5)));
  }
  return {};
}

bool IsPresent(const TRiadok& line, const TRiadky& lines, int32_t count) {
  auto end = lines.begin() + count;
  auto it = std::lower_bound(lines.begin(), end, line, LineLess);
  return it != end && LineEqual(*it, line);
}
