#include "Unit1/result_file.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "common/textfile.h"

namespace {

constexpr int kLengthBits = 6;  // a length of up to 55 fits

// Eight bytes from `from` on, zero-padded, as a big-endian number. Where two
// lines' keys differ they order the lines as their texts would; equal keys
// leave the decision to the whole texts.
uint64_t KeyOf(std::string_view text, size_t from) {
  uint64_t key = 0;
  for (size_t i = from; i < from + 8; ++i) key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  return key;
}

TLineRef RefOf(std::string_view text, uint64_t start) {
  return {KeyOf(text, 0), KeyOf(text, 8), start << kLengthBits | text.size()};
}

std::string_view TextOf(const TRiadky& lines, const TLineRef& ref) {
  return {lines.Text.data() + (ref.Place >> kLengthBits), ref.Place & ((1u << kLengthBits) - 1)};
}

// Whether line a comes before line b, whose text is bText.
bool RefLess(const TRiadky& lines, const TLineRef& a, const TLineRef& b, std::string_view bText) {
  if (a.Head != b.Head) return a.Head < b.Head;
  if (a.Next != b.Next) return a.Next < b.Next;
  return LineLess(TextOf(lines, a), bText);
}

// Calls visit with every line of the file as read.
template <class Visit>
void ForEachLine(const std::string& name, Visit visit) {
  TextFile f;
  OpenRead(f, name);
  std::string spare;
  std::string_view read;
  while (ReadResultLine(f, read, spare)) visit(read);
  Close(f);
}

}  // namespace

std::string_view LineAt(const TRiadky& lines, int32_t i) {
  if (i < 0 || size_t(i) >= lines.Refs.size()) ThrowRangeCheck();
  return TextOf(lines, lines.Refs[i]);
}

bool LineLess(std::string_view a, std::string_view b) {
  // memcmp compares as unsigned char, so bytes 128-255 sort after the letters.
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c < 0 || (c == 0 && a.size() < b.size());
}

TResultFile LoadResultFile(const std::string& name) {
  // A first pass sizes the arrays, so that a large file's lines are stored
  // once, without the copies and fresh pages of arrays that keep growing.
  size_t lineCount = 0, textSize = 0;
  ForEachLine(name, [&](std::string_view read) {
    ++lineCount;
    textSize += TrimControls(read).size();
  });
  TResultFile result;
  TRiadky& lines = result.Lines;
  lines.Refs.reserve(lineCount);
  lines.Text.reserve(textSize);
  ForEachLine(name, [&](std::string_view read) {
    auto first = FirstCharCode(read);
    result.FirstChars[first] = AddInt(result.FirstChars[first], 1);
    std::string_view trimmed = TrimControls(read);
    lines.Refs.push_back(RefOf(trimmed, lines.Text.size()));
    lines.Text += trimmed;
    result.Count = AddInt(result.Count, 1);
  });
  // Equal lines cannot be told apart, so any correct sort gives the order of
  // the original exchange passes.
  std::sort(lines.Refs.begin(), lines.Refs.end(),
            [&lines](const TLineRef& a, const TLineRef& b) { return RefLess(lines, a, b, TextOf(lines, b)); });
  return result;
}

TRiadok NameOfLine(std::string_view line) { return TRiadok(TrimControls(line.substr(5))); }

TRiadok FindName(const TRiadky& lines, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    std::string_view text = LineAt(lines, i);
    if (IsNameLine(text)) return NameOfLine(text);
  }
  return {};
}

bool IsPresent(std::string_view line, const TRiadky& lines, int32_t count) {
  const TLineRef wanted = RefOf(line, 0);
  auto end = lines.Refs.begin() + count;
  auto it = std::lower_bound(lines.Refs.begin(), end, line, [&](const TLineRef& ref, std::string_view r) {
    return RefLess(lines, ref, wanted, r);
  });
  return it != end && TextOf(lines, *it) == line;
}
