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

constexpr int kLineMax = 55;

/// One loaded line: at most 55 single-byte characters, held in place so that
/// a file of millions of lines costs no allocation per line.
struct TRiadok {
  uint8_t Length = 0;
  std::array<char, kLineMax> Chars{};
};
using TRiadky = std::vector<TRiadok>;

/// Lines by the code of their first character before trimming; an empty line counts under 0.
using TCharCounts = std::array<int32_t, 256>;

struct TResultFile {
  int32_t Count = 0;
  TRiadky Lines;  // trimmed and sorted; exactly Count of them
  TCharCounts FirstChars{};
};

/// A line holding the first 55 characters of text.
TRiadok MakeRiadok(std::string_view text);
std::string_view LineText(const TRiadok& line);
/// Removes every character of code 0 to 32 at both ends; codes 128 to 255 stay.
std::string_view TrimControls(std::string_view text);
/// Unsigned byte order; a line that is a prefix of the other is the smaller.
bool LineLess(const TRiadok& a, const TRiadok& b);
bool LineEqual(const TRiadok& a, const TRiadok& b);

/// Reads, trims, counts and sorts the lines of a file; a missing file is "File not found".
TResultFile LoadResultFile(const std::string& name);
/// The rest of the first sorted line containing "MENO:", after its first five
/// characters and trimmed; empty when no line contains it.
TRiadok FindName(const TRiadky& lines, int32_t count);
/// Whether the line occurs among the first count sorted lines.
bool IsPresent(const TRiadok& line, const TRiadky& lines, int32_t count);
