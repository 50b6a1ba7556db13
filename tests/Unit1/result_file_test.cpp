// Loading result files: what a line becomes (cut, trimmed, sorted), how lines
// are counted by first character, and the name and presence look-ups.

#include "Unit1/result_file.h"

#include <gtest/gtest.h>

#include "Unit1/result_lines.h"
#include "common/errors.h"

namespace {

// Reads the first file.Count lines through LineAt in index order, so the cases compare them with
// the lines as stored, which is sorted order.
Lines Texts(const TResultFile& file) {
  Lines texts;
  for (int32_t i = 0; i < file.Count; ++i) texts.emplace_back(LineAt(file.Lines, i));
  return texts;
}

// Each case writes raw bytes, loads them, and checks three things: the stored lines, that Count
// equals their number, and the first-character table. The first character is taken from the raw
// line before cutting and trimming, and an empty line counts under code 0. The cut to 55 comes
// before the trim. So three leading blanks leave 52 x's, and a blank at position 55 is trimmed
// away while the 'z' after it was already cut off. Sorting is by unsigned bytes, with a shorter
// prefix first.
TEST(LoadResultFileTest, LinesAreCutTrimmedSortedAndCountedByFirstCharacter) {
  // Longer than the 55 characters a line keeps.
  const std::string sixty(60, 'x');
  // A line of 100000 bytes still yields only its first 55, and the line after it, "b", is read
  // normally.
  const std::string longLine(100000, 'q');
  struct Case {
    const char* what;
    std::string bytes;
    Lines sorted;
    // Codes left out of the list are expected to count zero.
    std::vector<std::pair<int, int>> firstChars;  // code, count
  } cases[] = {
      {"empty file", "", {}, {}},
      {"sort order", "b\r\na\r\nB\r\n\r\n", {"", "B", "a", "b"}, {{0, 1}, {'B', 1}, {'a', 1}, {'b', 1}}},
      {"first eight bytes shared", "abcdefghZ\r\nabcdefgh\r\nabcdefghA\r\nabcdefg\r\n",
       {"abcdefg", "abcdefgh", "abcdefghA", "abcdefghZ"}, {{'a', 4}}},
      {"NUL inside a line", std::string("a\0b\r\na\r\n", 8), {"a", std::string("a\0b", 3)}, {{'a', 2}}},
      {"last line without line end", "x\r\ny", {"x", "y"}, {{'x', 1}, {'y', 1}}},
      {"two line ends at the end", "x\r\n\r\n", {"", "x"}, {{0, 1}, {'x', 1}}},
      {"LF alone ends a line", "a\nb\n", {"a", "b"}, {{'a', 1}, {'b', 1}}},
      {"blanks around", "  a) 7  \r\n", {"a) 7"}, {{' ', 1}}},
      {"tab first", "\ta\t\r\n", {"a"}, {{'\t', 1}}},
      {"cut at 55", sixty + "\r\n", {sixty.substr(0, 55)}, {{'x', 1}}},
      {"leading blanks count towards 55", "   " + sixty + "\r\n", {sixty.substr(0, 52)}, {{' ', 1}}},
      {"blank at 55 trimmed away", std::string(54, 'y') + " z\r\n", {std::string(54, 'y')}, {{'y', 1}}},
      {"lone CR dropped", "a\rb\r\n\rc\r\n", {"ab", "c"}, {{'a', 1}, {'c', 1}}},
      {"NUL bytes", std::string("\0a\0\r\n", 5), {"a"}, {{0, 1}}},
      {"Ctrl-Z ends the file", "a\r\n\x1a\r\nb\r\n", {"a"}, {{'a', 1}}},
      {"bytes 128-255 kept and sorted last", "\xe1\xa0 \r\nz\r\n\xff\r\n", {"z", "\xe1\xa0", "\xff"},
       {{0xe1, 1}, {'z', 1}, {0xff, 1}}},
      {"long line", longLine + "\r\nb\r\n", {"b", longLine.substr(0, 55)}, {{'q', 1}, {'b', 1}}},
  };
  // A fresh working directory per case, so no "r.out" from the previous case is loaded.
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteBytes("r.out", c.bytes);
    TResultFile file = LoadResultFile("r.out");
    EXPECT_EQ(Texts(file), c.sorted) << c.what;
    EXPECT_EQ(file.Count, int32_t(c.sorted.size())) << c.what;
    // Value-initialised to all zeros, so the whole 256-entry table is compared at once.
    TCharCounts expected{};
    // The codes are ints, so 0xe1 and 0xff index the table directly.
    for (auto [code, count] : c.firstChars) expected[code] = count;
    EXPECT_EQ(file.FirstChars, expected) << c.what;
  }
}

// A missing file must raise RunError with exactly this message; FAIL catches the case where
// nothing is thrown.
TEST(LoadResultFileTest, MissingFileIsFileNotFound) {
  ScopedWorkDir dir;
  try {
    LoadResultFile("none.out");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
}

// "Kraj.out" finds the file written as "KRAJ.OUT".
TEST(LoadResultFileTest, NameMatchesWithoutRegardToCase) {
  ScopedWorkDir dir;
  WriteLines("KRAJ.OUT", {"a) 1"});
  EXPECT_EQ(Texts(LoadResultFile("Kraj.out")), Lines{"a) 1"});
}

// One million "a) 1" lines alternate with one million empty lines. After sorting, the empty lines
// take indices 0 to 999999 and "a) 1" takes 1000000 to 1999999; the four look-ups check both sides
// of that boundary.
TEST(LoadResultFileTest, TwoMillionLinesAreCountedExactly) {
  ScopedWorkDir dir;
  std::string bytes;
  for (int i = 0; i < 1000000; ++i) bytes += "a) 1\r\n\r\n";
  WriteBytes("big.out", bytes);
  TResultFile file = LoadResultFile("big.out");
  EXPECT_EQ(file.Count, 2000000);
  EXPECT_EQ(file.FirstChars['a'], 1000000);
  EXPECT_EQ(file.FirstChars[0], 1000000);
  EXPECT_EQ(LineAt(file.Lines, 0), "");
  EXPECT_EQ(LineAt(file.Lines, 999999), "");
  EXPECT_EQ(LineAt(file.Lines, 1000000), "a) 1");
  EXPECT_EQ(LineAt(file.Lines, 1999999), "a) 1");
}

// The first sorted line that contains "MENO:" is taken, and the search is case-sensitive. Its
// first five characters are dropped, whatever they are, and the rest is trimmed. "0 MENO: X" sorts
// before "MENO: Ziak" because '0' < 'M', so it wins and loses "0 MEN", leaving "O: X". "MENO: A"
// sorts before "b) MENO:x".
TEST(FindNameTest, FirstSortedLineWithMenoLosesItsFirstFiveCharacters) {
  struct Case {
    Lines file;
    const char* name;
  } cases[] = {
      {{}, ""},
      {{"a) 1", "meno: x"}, ""},
      {{"MENO:"}, ""},
      {{"MENO: Ziak"}, "Ziak"},
      {{"  MENO:   Jan Novak \t"}, "Jan Novak"},
      {{"MENO: Ziak", "0 MENO: X"}, "O: X"},
      {{"b) MENO:x", "MENO: A"}, "A"},
  };
  // CrLf shows on failure exactly the bytes that were written.
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", c.file);
    TResultFile file = LoadResultFile("Kraj.out");
    EXPECT_EQ(FindName(file.Lines, file.Count), c.name) << CrLf(c.file);
  }
}

// Presence is an exact match on loaded lines. "a) 5   " is stored trimmed as "a) 5", case matters,
// and neither a prefix ("f) 5 3 4 6") nor a longer line ("a) 50") matches. The two "f)" lines are
// sorted neighbours, and both must be found.
TEST(IsPresentTest, AnswersWhetherTheLineOccursAtAll) {
  ScopedWorkDir dir;
  WriteLines("Kraj.out", {"b", "a) 5   ", "a) 5", "C", "f) 5 3 4 6 8", "f) 5 3 4 6 7"});
  TResultFile file = LoadResultFile("Kraj.out");
  struct Case {
    const char* line;
    bool present;
  } cases[] = {{"a) 5", true}, {"b", true}, {"C", true}, {"a)  5", false}, {"a) 50", false},
               {"", false},    {"A", false}, {"c", false},
               {"f) 5 3 4 6 7", true}, {"f) 5 3 4 6 8", true}, {"f) 5 3 4 6", false}, {"f) 5 3 4 6 9", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsPresent(c.line, file.Lines, file.Count), c.present) << '"' << c.line << '"';

  // With a count of 0 nothing is present, not even the empty string.
  TRiadky none;
  EXPECT_FALSE(IsPresent("", none, 0));
}

}  // namespace
