// The evaluation end to end below the window: the run report and the results
// table byte for byte, what the views show, which files stay, and a results
// table that cannot take its row.

#include "Unit1/reports.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "Unit1/result_lines.h"
#include "Unit1/unit1.h"
#include "../common/run_error.h"
#include "common/errors.h"

namespace {

// What a view shows, as one text: loaded files byte for byte, appended lines ended with LF.
struct TCaptureView : TTextView {
  std::string Content;
  void Clear() override { Content.clear(); }
  void AppendLine(const std::string& line) override { Content += line + "\n"; }
  void LoadFromFile(const std::string& name) override { Content = ReadBytes(name); }
};

struct Views {
  TCaptureView richEdit1, richEdit2, memo2;
  bool Evaluate(int testIndex) { return ::Evaluate("Kraj.out", "pp.pp", testIndex, richEdit1, richEdit2, memo2); }
};

double DaysOfMs(double ms) { return ms / 86400000.0; }

const std::string kHeader = CrLf({"Vysledky Testov", "",
                                  "   a  b  c  d  e  f  g  h  i  j  k  l  m  n trest  body      casy ", ""});

// Files whose scores are those of the worked example: per letter, how many
// reference lines and how many of them the candidate has; two surplus lines.
void WriteWorkedExample() {
  struct {
    char letter;
    int lines, found;
  } letters[] = {{'a', 1, 1}, {'b', 8, 7},   {'c', 2, 2},  {'d', 1, 1}, {'e', 4, 3},
                 {'f', 16, 16}, {'g', 14, 13}, {'h', 3, 3}, {'i', 3, 2}, {'j', 2, 1},
                 {'k', 2, 2},  {'l', 3, 3},   {'m', 3, 3},  {'n', 4, 3}};
  Lines reference = {"MENO: Novy Ziak 1A G.Obec"}, candidate = {"z) 1", "MENO: Novy Ziak 1A G.Obec", "z) 2"};
  for (auto l : letters) {
    for (int i = 1; i <= l.lines; ++i) {
      std::string line = std::string(1, l.letter) + ") " + std::to_string(i);
      reference.push_back(line);
      candidate.push_back(i <= l.found ? line : line + " wrong");
    }
  }
  WriteLines("Kraj.out", candidate);
  WriteLines("pp.pp", reference);
}

TEST(EvaluateTest, WorkedExampleByteForByte) {
  ScopedWorkDir dir;
  WriteWorkedExample();
  const std::string candidate = ReadBytes("Kraj.out"), reference = ReadBytes("pp.pp");
  ReferenceRunTime = DaysOfMs(16);
  CandidateRunTime = DaysOfMs(47);
  Views v;
  ASSERT_TRUE(v.Evaluate(1));

  EXPECT_EQ(v.memo2.Content, CrLf({"2.Novy Ziak 1A G.Obec", "a:   10    10", "b:   32    28", "c:   18    18",
                                   "d:    9     9", "e:    4     3", "f:   16    16", "g:   28    26",
                                   "h:   24    24", "i:   21    14", "j:   20     0", "k:   55    55",
                                   "l:   30    30", "m:    6     6", "n:   60    45", "trest:     -10",
                                   "    338   279 82.5%", "Cas: 16    47"}));
  const std::string row =
      "5 10 28 18  9  3 16 26 24 14  0 55 30  6 45  -10  279  338   47   16 2 Novy Ziak 1A G.Obec\r\n";
  EXPECT_EQ(ReadBytes("vysledky.vys"), kHeader + row);
  EXPECT_EQ(v.richEdit1.Content, candidate);
  EXPECT_EQ(v.richEdit2.Content, reference);
  EXPECT_TRUE(std::filesystem::exists("Kraj.out"));
  EXPECT_FALSE(std::filesystem::exists("pp.pp"));
  EXPECT_FALSE(std::filesystem::exists("p.vys"));

  // A second evaluation appends its row under the same header.
  WriteBytes("pp.pp", reference);
  ASSERT_TRUE(v.Evaluate(1));
  EXPECT_EQ(ReadBytes("vysledky.vys"), kHeader + row + row);
}

TEST(EvaluateTest, ReportAndRowForNamePenaltyAndSign) {
  const char* const zeros = " 0  0  0  0  0  0  0  0  0  0  0  0  0 ";
  struct Case {
    const char* what;
    Lines candidate, reference;
    int testIndex;
    Lines report;
    std::string row;
  } cases[] = {
      {"default name, no penalty", {"a) 1"}, {"a) 1"}, 0,
       {"1. Opytaj sa suseda ako sa volas!!!!", "a:   10    10", "b:    0     0", "c:    0     0", "d:    0     0",
        "e:    0     0", "f:    0     0", "g:    0     0", "h:    0     0", "i:    0     0", "j:    0     0",
        "k:    0     0", "l:    0     0", "m:    0     0", "n:    0     0", "     15    15 100.0%", "Cas:  0     0"},
       std::string("5 10 ") + zeros + "  0   15   15    0    0 1  Opytaj sa suseda ako sa volas!!!!"},
      {"penalty 15", {"MENO: Ann", "a) 1", "z", "y", "x"}, {"a) 1", "MENO:"}, 2,
       {"3.Ann", "a:   10    10", "b:    0     0", "c:    0     0", "d:    0     0", "e:    0     0",
        "f:    0     0", "g:    0     0", "h:    0     0", "i:    0     0", "j:    0     0", "k:    0     0",
        "l:    0     0", "m:    0     0", "n:    0     0", "trest:     -15", "     15     0 0.0%", "Cas:  0     0"},
       std::string("5 10 ") + zeros + " -15    0   15    0    0 3 Ann"},
      {"negative percentage", {"MENO: xy"}, {"a) 1", "a) 2", "n) 1"}, 0,
       {"1.xy", "a:   20     0", "b:    0     0", "c:    0     0", "d:    0     0", "e:    0     0",
        "f:    0     0", "g:    0     0", "h:    0     0", "i:    0     0", "j:    0     0", "k:    0     0",
        "l:    0     0", "m:    0     0", "n:   15     0", "trest:      -5", "     40    -5 -12.5%",
        "Cas:  0     0"},
       std::string("0  0 ") + zeros + " -5   -5   40    0    0 1 xy"},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", c.candidate);
    WriteLines("pp.pp", c.reference);
    ReferenceRunTime = CandidateRunTime = 0;
    Views v;
    ASSERT_TRUE(v.Evaluate(c.testIndex)) << c.what;
    EXPECT_EQ(v.memo2.Content, CrLf(c.report)) << c.what;
    EXPECT_EQ(ReadBytes("vysledky.vys"), kHeader + c.row + "\r\n") << c.what;
  }
}

TEST(EvaluateTest, MissingCandidateOnlyAppendsTwoLines) {
  ScopedWorkDir dir;
  WriteLines("pp.pp", {"a) 1"});
  Views v;
  v.richEdit1.Content = "shown before\n";
  v.richEdit2.Content = "reference before\n";
  v.memo2.Content = "report before\n";
  EXPECT_FALSE(v.Evaluate(0));
  EXPECT_FALSE(v.Evaluate(0));
  EXPECT_EQ(v.richEdit1.Content,
            "shown before\nFile not found\nSkontroluj menosuboru  v assign()  !!!\n"
            "File not found\nSkontroluj menosuboru  v assign()  !!!\n");
  EXPECT_EQ(v.richEdit2.Content, "reference before\n");
  EXPECT_EQ(v.memo2.Content, "report before\n");
  EXPECT_EQ(ReadBytes("pp.pp"), "a) 1\r\n");
  EXPECT_FALSE(std::filesystem::exists("p.vys"));
  EXPECT_FALSE(std::filesystem::exists("vysledky.vys"));
}

// Limits the size of files this process writes; a write across the limit
// fails part-way, as on a full disk.
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
  }
};

TEST(EvaluateTest, TableThatCannotTakeTheRowKeepsWhatItHeld) {
  std::string earlier;
  for (int i = 0; i < 100; ++i) earlier += "earlier row " + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    bool tableExists;
    rlim_t limit;  // above the table's present size; 0: no limit
    bool directory;
  } cases[] = {
      {"nothing of the row fits", true, 0, false},
      {"half of the row fits", true, 20, false},
      {"half of the header fits", false, 20, false},
      {"the table is a directory", false, 0, true},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", {"MENO: Ann", "a) 1"});
    WriteLines("pp.pp", {"a) 1", "MENO:"});
    if (c.tableExists) WriteBytes("vysledky.vys", earlier);
    if (c.directory) std::filesystem::create_directory("vysledky.vys");
    Views v;
    {
      FileSizeLimit limit(c.tableExists ? earlier.size() + c.limit : c.limit ? c.limit : RLIM_INFINITY);
      EXPECT_THROW(v.Evaluate(0), RunError) << c.what;
    }
    if (c.tableExists) {
      EXPECT_EQ(ReadBytes("vysledky.vys"), earlier) << c.what;
    }
    if (!c.tableExists && !c.directory) {
      EXPECT_FALSE(std::filesystem::exists("vysledky.vys")) << c.what;
    }
    // The evaluation stopped there: nothing deleted, nothing shown.
    EXPECT_TRUE(std::filesystem::exists("pp.pp")) << c.what;
    EXPECT_TRUE(std::filesystem::exists("p.vys")) << c.what;
    EXPECT_EQ(v.memo2.Content, "") << c.what;

    if (c.directory) continue;
    // Once the cause is gone, the next evaluation adds its row as usual,
    // and an existing table gets no header, whatever it holds.
    ASSERT_TRUE(v.Evaluate(0)) << c.what;
    std::string row = "5 10  0  0  0  0  0  0  0  0  0  0  0  0  0   0   15   15    0    0 1 Ann\r\n";
    EXPECT_EQ(ReadBytes("vysledky.vys"), (c.tableExists ? earlier : kHeader) + row) << c.what;
  }
}

// What the examinee's program can leave in place of the table or of its own
// result file: the evaluation stops with "File access denied", writes no row
// anywhere, and the file behind a link or a second name keeps its bytes.
TEST(EvaluateTest, LinksAndPipesTakeNoRowAndForgeNoScore) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"the table is a link", [] { std::filesystem::create_symlink("other.txt", "vysledky.vys"); }},
      {"the table is a dangling link", [] { std::filesystem::create_symlink("nowhere.txt", "vysledky.vys"); }},
      {"the table has a second name", [] { std::filesystem::create_hard_link("other.txt", "vysledky.vys"); }},
      {"the table is a named pipe", [] { ASSERT_EQ(0, mkfifo("vysledky.vys", 0666)); }},
      {"the result file is the reference file", [] {
         std::filesystem::remove("Kraj.out");
         std::filesystem::create_hard_link("pp.pp", "Kraj.out");
       }},
      {"the result file links to the reference file", [] {
         std::filesystem::remove("Kraj.out");
         std::filesystem::create_symlink("pp.pp", "Kraj.out");
       }},
      {"the result file is a named pipe", [] {
         std::filesystem::remove("Kraj.out");
         ASSERT_EQ(0, mkfifo("Kraj.out", 0666));
       }},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", {"MENO: Ann"});
    WriteLines("pp.pp", {"a) 1", "MENO:"});
    WriteBytes("other.txt", "other\r\n");
    c.plant();
    Views v;
    EXPECT_EQ(ErrorOf([&] { v.Evaluate(0); }), "File access denied") << c.what;
    EXPECT_EQ(ReadBytes("other.txt"), "other\r\n") << c.what;
    // No table was made, and none was written through.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status("vysledky.vys"))) {
      EXPECT_EQ(ReadBytes("vysledky.vys"), "other\r\n") << c.what;
    }
    EXPECT_EQ(v.memo2.Content, "") << c.what;
  }
}

}  // namespace
