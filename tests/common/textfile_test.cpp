/*
 * Checks the text-file routines by writing small byte files and comparing what the routines
 * return, write or throw. Reading cases are Script tables: each is written to in.txt, and
 * RunScript replays its steps on one open TextFile, labelling each failure with the script and
 * step index. Other tests compare exact error messages through ErrorOf and the exact bytes the
 * write routines produce. They also cover case-blind name matching on open, a write that fails
 * part-way at Close, flushing when a TextFile is destroyed by an exception, reopening without
 * Close, streaming across the read buffer, and whether ReadStringLn matches ReadString followed by
 * ReadLn.
 */
#include "common/textfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <variant>

#include "common/errors.h"
#include "support/workdir.h"
#include "run_error.h"

namespace {

// One step of a reading script and what it must give: an integer, a real, a
// string (with its maximum length), a line skip or an end-of-file test.
struct Step {
  char op;  // 'i' ReadInt, 'r' ReadReal, 's' ReadString, 'l' ReadLn, 'e' Eof
  int maxLen = 0;
  // The alternative must match op, because RunScript reads it with std::get of the type op
  // implies; a mismatch throws std::bad_variant_access instead of failing an expectation.
  std::variant<int32_t, double, std::string, bool> expected{};
};
Step Int(int32_t v) { return {'i', 0, v}; }
Step Real(double v) { return {'r', 0, v}; }
Step Str(int maxLen, std::string s) { return {'s', maxLen, std::move(s)}; }
// The false only fills the variant; RunScript never reads the expected value of a line skip.
Step Ln() { return {'l', 0, false}; }
Step AtEof(bool v) { return {'e', 0, v}; }

struct Script {
  const char* what;
  std::string bytes;
  std::vector<Step> steps;
};

// Each script gets a fresh work directory and file. All its steps share one TextFile, so every
// step starts where the previous one stopped. EXPECT rather than ASSERT lets the later steps still
// run after a mismatch.
void RunScript(const Script& s) {
  ScopedWorkDir dir;
  WriteBytes("in.txt", s.bytes);
  TextFile f;
  OpenRead(f, "in.txt");
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const Step& st = s.steps[i];
    // Prefixed to every failure so a table row and step can be found, e.g. "empty file, step 3".
    std::string where = std::string(s.what) + ", step " + std::to_string(i);
    switch (st.op) {
      case 'i': EXPECT_EQ(ReadInt(f), std::get<int32_t>(st.expected)) << where; break;
      case 'r': EXPECT_EQ(ReadReal(f), std::get<double>(st.expected)) << where; break;
      case 's': EXPECT_EQ(ReadString(f, st.maxLen), std::get<std::string>(st.expected)) << where; break;
      case 'l': ReadLn(f); break;
      case 'e': EXPECT_EQ(Eof(f), std::get<bool>(st.expected)) << where; break;
    }
  }
  Close(f);
}

TEST(TextFileTest, ReadingScripts) {
  // Thirty-two zeros push a following digit just past the 32-byte integer cut; two copies push it
  // past the 64-byte real cut.
  const std::string digits32(32, '0');
  // Worked cases: in the second script, Int(-12) leaves CR LF unread, so Str(5) returns "" and a
  // Ln is needed to reach abc. Past the end, Int, Real and Str give 0, 0.0 and "" with no error.
  // "$1F" reads as 31 and "0x10" as 16. With 32 zeros followed by 7, Int gives 0 and then 7, so
  // the cut starts a new token.
  const Script scripts[] = {
      {"integer, reals, skip to the fourth line",
       "7 2.5\r\n1.0 -5.0 6.0\r\n1000.0 1.0\r\nnext\r\n",
       {Int(7), Real(2.5), Real(1.0), Real(-5.0), Real(6.0), Real(1000.0), Real(1.0), Ln(), Str(10, "next")}},
      {"the line end after a number stays unread",
       "  -12\r\nabc\r\n",
       {Int(-12), Str(5, ""), Ln(), Str(5, "abc"), Ln(), AtEof(true), Int(0), Real(0.0), Str(5, "")}},
      {"tokens across lines, blanks and control bytes", "\t\r\n\r\n  $1F\x01\x1f 0x10\n\n  +5", {Int(31), Int(16), Int(5), AtEof(true)}},
      {"reals .5 and 1e2", ".5 1e2", {Real(0.5), Real(100.0), AtEof(true), Real(0.0)}},
      {"a string of nine from eleven digits", "12345678901\r\nnext", {Str(9, "123456789"), Ln(), Str(9, "next"), AtEof(true)}},
      {"a string continues where the cut left it", "12345678901\r\n", {Str(9, "123456789"), Str(9, "01"), Str(9, "")}},
      {"last line without a line end", "one\r\ntwo", {Str(80, "one"), AtEof(false), Ln(), Str(80, "two"), AtEof(true), Ln(), AtEof(true)}},
      {"LF alone ends a line", "one\ntwo\n", {Str(80, "one"), Ln(), Str(80, "two"), Ln(), AtEof(true)}},
      {"a lone CR is dropped from a string", "a\rb\r\rc\r\nd\r", {Str(80, "abc"), Ln(), Str(80, "d"), AtEof(true)}},
      {"a lone CR does not end a skipped line", "a\rb\r\nc", {Ln(), Str(80, "c")}},
      {"a CR at the very end", "ab\r", {Str(80, "ab"), AtEof(true)}},
      {"Ctrl-Z ends the file for numbers", "5\x1a 6\r\n", {Int(5), AtEof(true), Int(0), Real(0.0)}},
      {"Ctrl-Z ends the file for line skips", "ab\x1a" "cd\r\nef", {Ln(), AtEof(true), Ln(), AtEof(true)}},
      {"Ctrl-Z alone", "\x1a", {AtEof(true), Int(0)}},
      {"empty file", "", {AtEof(true), Int(0), Real(0.0), Str(10, ""), Ln(), AtEof(true)}},
      {"an integer token is cut at 32 bytes", digits32 + "7 8", {Int(0), Int(7), Int(8)}},
      {"a real token is cut at 64 bytes", digits32 + digits32 + "25 1", {Real(0.0), Real(25.0), Real(1.0)}},
      {"a string of length 0", "abc", {Str(0, ""), Str(-1, ""), Str(3, "abc")}},
      {"bytes above 127 are copied as they are", "\xe9\xfa\xff\r\n", {Str(10, "\xe9\xfa\xff")}},
  };
  for (const Script& s : scripts) RunScript(s);
}

// Each case opens its own file and compares the exact message text; the real flag picks ReadReal
// or ReadInt. 2147483648 is one past the int32 maximum, so it must be rejected, not wrapped.
TEST(TextFileTest, InvalidTokensAndOverflowsStopTheRead) {
  const std::string digits33(33, '1');
  struct {
    const char* what;
    std::string bytes;
    bool real;
    const char* message;
  } cases[] = {
      {"2.5 as an integer", "2.5", false, "Invalid numeric input"},
      {"7,5", "7,5", false, "Invalid numeric input"},
      {"12abc", "12abc", false, "Invalid numeric input"},
      {"integer out of range", "2147483648", false, "Invalid numeric input"},
      {"1.5.2 as a real", "1.5.2", true, "Invalid numeric input"},
      {"7,5 as a real", "7,5", true, "Invalid numeric input"},
      {"33 digits: the first 32 overflow", digits33, false, "Invalid numeric input"},
      {"1e5000", "1e5000", true, "Floating point overflow"},
      {"beyond the double range", "-1.8e308", true, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    ScopedWorkDir dir;
    WriteBytes("in.txt", c.bytes);
    TextFile f;
    OpenRead(f, "in.txt");
    // Both branches are cast to void so the conditional is one well-typed expression inside the
    // lambda.
    EXPECT_EQ(ErrorOf([&] { c.real ? (void)ReadReal(f) : (void)ReadInt(f); }), c.message) << c.what;
  }
}

// Worked bytes: WriteInt(5, 2) gives " 5", and 123 at width 2 is not cut. 'a' at width 3 gets two
// leading spaces, while width 0 adds none. INT64_MIN at width 25 is 20 characters after 5 spaces.
// WriteReal(0.5, 8, 2) gives "    0.50", and -0.004 at 2 places gives "-0.00". WriteLn emits CR
// LF.
TEST(TextFileTest, WritingWidthsAndLineEnds) {
  ScopedWorkDir dir;
  TextFile f;
  OpenWrite(f, "out.txt");
  WriteInt(f, 5, 2);
  WriteInt(f, 123, 2);
  WriteInt(f, -7);
  WriteChar(f, 'a', 3);
  WriteChar(f, 'b', 0);
  WriteLn(f);
  WriteStr(f, "xy", 5);
  WriteStr(f, "long", 2);
  WriteInt(f, INT64_MIN, 25);
  WriteLn(f);
  WriteReal(f, 0.5, 8, 2);
  WriteReal(f, 1010, 8, 2);
  WriteReal(f, -0.004, 0, 2);
  WriteLn(f);
  Close(f);
  EXPECT_EQ(ReadBytes("out.txt"),
            " 5123-7  ab\r\n   xylong     -9223372036854775808\r\n    0.50 1010.00-0.00\r\n");
}

// OpenAppend finds Kraj.out under the name KRAJ.OUT and keeps the on-disk spelling in f.name. A
// later OpenWrite with another spelling leaves only that spelling, and OpenRead then matches it
// regardless of case.
TEST(TextFileTest, OpenWriteEmptiesAndAppendContinuesIgnoringCase) {
  ScopedWorkDir dir;
  WriteBytes("Kraj.out", "old line\r\n");
  TextFile f;
  OpenAppend(f, "KRAJ.OUT");
  EXPECT_EQ(f.name, "Kraj.out");
  WriteStr(f, "new");
  WriteLn(f);
  Close(f);
  EXPECT_EQ(ReadBytes("Kraj.out"), "old line\r\nnew\r\n");
  // Writing makes the given spelling the only one.
  OpenWrite(f, "kraj.OUT");
  WriteStr(f, "only");
  Close(f);
  EXPECT_FALSE(std::filesystem::exists("Kraj.out"));
  EXPECT_EQ(ReadBytes("kraj.OUT"), "only");
  OpenRead(f, "KRAJ.out");
  EXPECT_EQ(ReadString(f, 80), "only");
  Close(f);
}

// closed is never opened. reading and writing stay open through every case, and the read at the
// end shows that the failed calls left their position intact. The table expects code 103 for a
// closed file, 104 for a read on a write file and 105 for a write on a read file.
TEST(TextFileTest, FileErrorsWithTheirMessages) {
  ScopedWorkDir dir;
  WriteBytes("in.txt", "1 2\r\n");
  TextFile closed, reading, writing;
  OpenRead(reading, "in.txt");
  OpenWrite(writing, "out.txt");
  struct {
    const char* what;
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {"read a missing file", [&] { TextFile g; OpenRead(g, "missing.txt"); }, "File not found"},
      {"append to a missing file", [&] { TextFile g; OpenAppend(g, "missing.txt"); }, "File not found"},
      {"write into a missing directory", [&] { TextFile g; OpenWrite(g, "nodir/x.txt"); }, "Invalid filename"},
      {"read a directory", [&] { TextFile g; OpenRead(g, "."); }, "File access denied"},
      {"read from a closed file", [&] { ReadInt(closed); }, "I/O error 103"},
      {"end test on a closed file", [&] { Eof(closed); }, "I/O error 103"},
      {"write to a closed file", [&] { WriteLn(closed); }, "I/O error 103"},
      {"close a closed file", [&] { Close(closed); }, "I/O error 103"},
      {"read from a file open for writing", [&] { ReadString(writing, 5); }, "I/O error 104"},
      {"skip a line of a file open for writing", [&] { ReadLn(writing); }, "I/O error 104"},
      {"end test on a file open for writing", [&] { Eof(writing); }, "I/O error 104"},
      {"write to a file open for reading", [&] { WriteStr(reading, "x"); }, "I/O error 105"},
      {"write a real to a file open for reading", [&] { WriteReal(reading, 1, 0, 2); }, "I/O error 105"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.op), c.message) << c.what;
  // The files in use are not disturbed by the faults.
  EXPECT_EQ(ReadInt(reading), 1);
  Close(reading);
  Close(writing);
}

TEST(TextFileTest, DiskFullIsReported) {
  // A file size limit fails the write part-way, as a full disk does.
  ScopedWorkDir dir;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  // A soft limit of 3 bytes, so the 15 bytes written below cannot all reach the file.
  limited.rlim_cur = 3;
  // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
  // turns the overrun into a failed write.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  TextFile f;
  OpenWrite(f, "out.txt");
  WriteStr(f, "more than three");
  // WriteStr is expected not to throw; the failure must surface at Close.
  std::string error = ErrorOf([&] { Close(f); });
  // The limit and handler are restored before any check runs, so later tests write normally.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, "Disk full");
  EXPECT_EQ(f.mode, TextFile::Mode::Closed);  // closed all the same
}

// f leaves scope through the exception. Its destructor must write out "first\r\n" and release the
// file, so that g can reopen and truncate it.
TEST(TextFileTest, TheDestructorWritesOutWhatWasWrittenBeforeAnError) {
  ScopedWorkDir dir;
  try {
    TextFile f;
    OpenWrite(f, "pp.pp");
    WriteStr(f, "first");
    WriteLn(f);
    ThrowIntOverflow();
  } catch (const RunError&) {
  }
  EXPECT_EQ(ReadBytes("pp.pp"), "first\r\n");
  // Nothing stays blocked: the file opens again at once.
  TextFile g;
  OpenWrite(g, "pp.pp");
  Close(g);
  EXPECT_EQ(ReadBytes("pp.pp"), "");
}

// No Close comes between OpenWrite and OpenRead; reading back "kept" shows the reopen wrote out
// the pending text first.
TEST(TextFileTest, ReopeningAnOpenFileClosesItFirst) {
  ScopedWorkDir dir;
  TextFile f;
  OpenWrite(f, "a.txt");
  WriteStr(f, "kept");
  OpenRead(f, "a.txt");
  EXPECT_EQ(ReadString(f, 10), "kept");
}

TEST(TextFileTest, LargeFilesStreamAcrossBufferBoundaries) {
  // Lines of varying length put CR LF pairs, tokens and lone CRs at every
  // offset of the read buffer; the file is far larger than the buffer.
  ScopedWorkDir dir;
  TextFile w;
  OpenWrite(w, "big.txt");
  const int kLines = 60000;
  for (int i = 0; i < kLines; ++i) {
    // The width i % 7 and the 1 to 13 spaces vary the line lengths. i / 8.0 has at most three
    // decimals, so the text prints exactly and ReadReal can be compared with ==.
    WriteInt(w, i, i % 7);
    WriteStr(w, std::string(size_t(i % 13) + 1, ' '));
    WriteReal(w, i / 8.0, 0, 3);
    // Every fifth line holds a lone CR, which ReadString drops, so that line reads back as "
    // tailend".
    if (i % 5 == 0) WriteStr(w, " tail\rend");
    WriteLn(w);
  }
  Close(w);
  TextFile r;
  OpenRead(r, "big.txt");
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(ReadInt(r), i) << "line " << i;
    ASSERT_EQ(ReadReal(r), i / 8.0) << "line " << i;
    ASSERT_EQ(ReadString(r, 1000), i % 5 == 0 ? " tailend" : "") << "line " << i;
    ReadLn(r);
  }
  EXPECT_TRUE(Eof(r));
  // The read buffer must stay within 1 MiB however much of the file has been read.
  EXPECT_LE(r.buffer.size(), size_t(1) << 20);
  Close(r);
}

// The lines of a file as ReadString and ReadLn read them, one at a time.
std::vector<std::string> LinesBySteps(const std::string& name, int maxLen) {
  std::vector<std::string> lines;
  TextFile f;
  OpenRead(f, name);
  while (!Eof(f)) {
    lines.push_back(ReadString(f, maxLen));
    ReadLn(f);
  }
  return lines;
}

// One spare string is passed to every ReadStringLn call for the whole file.
std::vector<std::string> LinesAtOnce(const std::string& name, int maxLen) {
  std::vector<std::string> lines;
  TextFile f;
  OpenRead(f, name);
  std::string spare;
  while (!Eof(f)) lines.emplace_back(ReadStringLn(f, maxLen, spare));
  return lines;
}

// Each byte case is read with maxLen 0, 5, 55 and 1000, so cuts fall before, inside and after
// lines. One case has 56 'k's, which puts its Ctrl-Z past the 55 cut.
TEST(TextFileTest, ReadStringLnReadsAsReadStringThenReadLn) {
  const std::string cases[] = {
      "",
      "a\r\nb\r\n",
      "a\nb",
      "x\r\n\r\n\r\n",
      "lone\rCR\r\nCR CR LF\r\r\nend CR\r",
      std::string(54, 'y') + "\r" + "zz\r\n" + std::string(60, 'w') + "\n",
      "Ctrl-Z\x1a inside\r\nafter\r\n",
      std::string(56, 'k') + "\x1a past the cut\r\nnever read\r\n",
      "\x1a at the start\r\n",
      std::string("NUL\0in\r\n", 9),
      "a\r\n" + std::string(200000, 'q') + "\r\nb\r\n",  // longer than the buffer
  };
  for (const std::string& bytes : cases) {
    ScopedWorkDir dir;
    WriteBytes("in.txt", bytes);
    for (int maxLen : {0, 5, 55, 1000}) EXPECT_EQ(LinesAtOnce("in.txt", maxLen), LinesBySteps("in.txt", maxLen)) << bytes.substr(0, 80) << " / " << maxLen;
  }
  // Lines of every length against the buffer's edges, with some CRs and Ctrl-Zs inside.
  ScopedWorkDir dir;
  std::string bytes;
  // A fixed-seed linear congruential generator gives the same bytes on every run. Separate bit
  // ranges of x choose the length (0 to 89), the letter, a CR insertion and a Ctrl-Z insertion.
  // The Ctrl-Z goes at size/4, at most 22, so it always falls within the 55 cut.
  uint32_t x = 1;
  while (bytes.size() < 300000) {
    x = x * 1103515245u + 12345u;
    std::string line(size_t(x >> 20) % 90, char('a' + (x >> 8) % 26));
    if ((x >> 4) % 50 == 0) line.insert(line.size() / 2, "\r");
    if ((x >> 4) % 97 == 1) line.insert(line.size() / 4, "#\x1a");  // within the cut: no end
    bytes += line + ((x >> 12) % 3 == 0 ? "\n" : "\r\n");
  }
  // The last 70-byte line puts a Ctrl-Z past the 55 cut, and the text after it must not be read by
  // either method.
  WriteBytes("in.txt", bytes + std::string(70, 'e') + "\x1a\r\nafter the end\r\n");
  std::vector<std::string> lines = LinesBySteps("in.txt", 55);
  // Guards against a generator change that would leave too few lines to compare.
  EXPECT_GT(lines.size(), 5000u);
  EXPECT_EQ(LinesAtOnce("in.txt", 55), lines);
}

}  // namespace
