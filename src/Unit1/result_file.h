#pragma once
// A result file as the evaluator sees it: every line cut to 55 characters,
// trimmed of blanks and control characters at both ends and sorted by
// unsigned byte order, plus a count of the lines by their first character as
// read. Lines are compared whole and byte for byte; their order in the file
// plays no part.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/textfile.h"

constexpr int kLineMax = 55;

/// One line of a result file: at most 55 single-byte characters.
using TRiadok = std::string;

/// Where a loaded line lies in TRiadky::Text, with its first sixteen bytes as
/// two big-endian numbers, so that most comparisons of the sort never leave
/// the array of these records.
struct TLineRef {
  uint64_t Head = 0;   // bytes 0-7, zero-padded
  uint64_t Next = 0;   // bytes 8-15, zero-padded
  uint64_t Place = 0;  // start << 6 | length
};

/// The lines of one file, indexed from 0: their characters back to back in
/// one string and a small record per line, so memory follows the file's size.
struct TRiadky {
  std::string Text;
  std::vector<TLineRef> Refs;
};

/// Lines by the code of their first character before trimming; an empty line counts under 0.
using TCharCounts = std::array<int32_t, 256>;

struct TResultFile {
  int32_t Count = 0;
  TRiadky Lines;  // trimmed and sorted; exactly Count of them
  TCharCounts FirstChars{};
};

/// Line i of the loaded lines.
std::string_view LineAt(const TRiadky& lines, int32_t i);
/// Removes every character of code 0 to 32 at both ends; codes 128 to 255 stay.
inline std::string_view TrimControls(std::string_view text) {
  auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && control(text.front())) text.remove_prefix(1);
  while (!text.empty() && control(text.back())) text.remove_suffix(1);
  return text;
}
/// Unsigned byte order; a line that is a prefix of the other is the smaller.
bool LineLess(std::string_view a, std::string_view b);

/// The next line of a result file open for reading, as loading reads it: at
/// most 55 characters, the rest of a longer line skipped, not yet trimmed. False
/// at the end of the file. The text stays valid until the next read of f.
inline bool ReadResultLine(TextFile& f, std::string_view& line, std::string& spare) {
  if (Eof(f)) return false;
  line = ReadStringLn(f, kLineMax, spare);
  return true;
}
/// The code under which a line as read is counted: its first character, 0 when empty.
inline unsigned char FirstCharCode(std::string_view read) {
  return read.empty() ? 0 : static_cast<unsigned char>(read.front());
}

/// Reads, trims, counts and sorts the lines of a file; a missing file is "File not found".
TResultFile LoadResultFile(const std::string& name);
/// Whether a trimmed line can name the examinee: it contains "MENO:".
inline bool IsNameLine(std::string_view line) { return line.find("MENO:") != std::string_view::npos; }
/// The name a name line gives: the line after its first five characters, trimmed.
TRiadok NameOfLine(std::string_view line);
/// The name of the first sorted line containing "MENO:"; empty when no line
/// contains it. Being the first in sorted order, that line is the smallest name
/// line of the file in any order.
TRiadok FindName(const TRiadky& lines, int32_t count);
/// Whether the line occurs among the first count sorted lines.
bool IsPresent(std::string_view line, const TRiadky& lines, int32_t count);
