// The evaluate command end to end, in process and as `belvik-cli evaluate`:
// the stored test written, the reference run timed, the candidate's file
// scored and the files left as after the window's command.

#include "Unit1/evaluate_command.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "Unit1/plain_view.h"
#include "Unit1/result_lines.h"
#include "Unit1/unit1.h"
#include "support/cli.h"
#include "u110/reference.h"
#include "u110/testsets.h"

namespace {

// Splits on LF only, and any text after the last LF is dropped, so "a\nb" yields just {"a"}; a CR
// stays at the end of its line.
Lines SplitLf(const std::string& text) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The candidate file is the reference run's own output for test 2, so scoring it against test 2
// must give the full score.
TEST(EvaluateCommandTest, ScoresTheAnswersOfTheSelectedTest) {
  ScopedWorkDir dir;
  WriteTestInput(2);
  RunReference("Kraj.out");
  const std::string candidate = ReadBytes("Kraj.out");
  TPlainView richEdit1, richEdit2, memo2;
  memo2.Lines = {"stale"};

  ASSERT_TRUE(EvaluateCommand(2, richEdit1, richEdit2, memo2));
  // The 17 lines are the name line, fourteen letter lines a to n, the total line with the
  // percentage and the "Cas" line.
  ASSERT_EQ(memo2.Lines.size(), 17u);  // no penalty line
  EXPECT_EQ(memo2.Lines[0], "3.Novy Ziak 1A G.Obec");
  EXPECT_TRUE(memo2.Lines[15].ends_with(" 100.0%")) << memo2.Lines[15];
  EXPECT_EQ(richEdit1.Lines, richEdit2.Lines);  // the reference answers, shown both sides
  // The time of the reference run alone, not a date.
  EXPECT_GE(ReferenceRunTime, 0.0);
  // ReferenceRunTime is kept as a fraction of a day, so this bound is one minute.
  EXPECT_LT(ReferenceRunTime, 60.0 / 86400);
  // The evaluation only reads the candidate's file and leaves its bytes unchanged.
  EXPECT_EQ(ReadBytes("Kraj.out"), candidate);
  EXPECT_TRUE(std::filesystem::exists("vysledky.vys"));
  // After scoring, only the results table vysledky.vys remains; the reference file pp.pp and p.vys
  // are removed.
  EXPECT_FALSE(std::filesystem::exists("pp.pp"));
  EXPECT_FALSE(std::filesystem::exists("p.vys"));

  // The same answers are wrong for another test.
  ASSERT_TRUE(EvaluateCommand(0, richEdit1, richEdit2, memo2));
  EXPECT_EQ(memo2.Lines[0], "1.Novy Ziak 1A G.Obec");
  // The second-to-last line is the total with its percentage, because the last line is the time.
  EXPECT_FALSE(memo2.Lines[memo2.Lines.size() - 2].ends_with(" 100.0%"));
}

TEST(EvaluateCliTest, PrintsTheRunReportAndLeavesTheFilesAsTheWindowDoes) {
  ScopedWorkDir dir;
  // With the variable unset, AccessCode falls back to the delivered value, so each case's result
  // does not depend on the environment the test runs in.
  unsetenv("BELVIK_ACCESS_CODE");
  struct Case {
    const char* prepare;  // writes Kraj.out with the reference answers of a test
    const char* args;
    const char* firstLine;
    bool full;
  } cases[] = {
      {"input 2", "evaluate --test 2", "2.Novy Ziak 1A G.Obec", true},
      {"input 1", "evaluate", "1.Novy Ziak 1A G.Obec", true},
      {"input 3 --code _Mlyn.Pec", "evaluate --test 3 --code _Mlyn.Pec", "3.Novy Ziak 1A G.Obec", true},
      {"input 3 --code _Mlyn.Pec", "evaluate --test 3 --code _mlyn.pec", "3.Novy Ziak 1A G.Obec", false},
      {"input 1", "evaluate --test 2", "2.Novy Ziak 1A G.Obec", false},
  };
  // The working directory persists across all cases, so the table gains one row per evaluation
  // below its four header lines, and the expected newline count is 4 + rows.
  int rows = 0;
  for (const Case& c : cases) {
    // The "prepare" command writes VSTUP.IN for the chosen test, and "reference" then writes that
    // test's answers into Kraj.out as the candidate file.
    ASSERT_EQ(RunCli(c.prepare).status, 0) << c.prepare;
    ASSERT_EQ(RunCli("reference Kraj.out").status, 0);
    CliResult run = RunCli(c.args);
    ++rows;
    EXPECT_EQ(run.status, 0) << c.args << run.err;
    Lines report = SplitLf(run.out);
    ASSERT_GE(report.size(), 17u) << c.args << run.out;
    EXPECT_EQ(report[0], c.firstLine) << c.args;
    EXPECT_EQ(report[report.size() - 2].ends_with(" 100.0%"), c.full) << c.args << run.out;
    EXPECT_TRUE(report.back().starts_with("Cas:")) << c.args;
    EXPECT_TRUE(std::filesystem::exists("Kraj.out")) << c.args;
    EXPECT_TRUE(std::filesystem::exists("VSTUP.IN")) << c.args;
    EXPECT_FALSE(std::filesystem::exists("pp.pp")) << c.args;
    EXPECT_FALSE(std::filesystem::exists("p.vys")) << c.args;
    std::string table = ReadBytes("vysledky.vys");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4 + rows) << c.args;
  }
}

TEST(EvaluateCliTest, MissingCandidateFileExitsWithThree) {
  ScopedWorkDir dir;
  CliResult run = RunCli("evaluate --test 3");
  EXPECT_EQ(run.status, 3);
  // Exit status 3 signals a missing candidate file, and the message goes to stdout with nothing on
  // stderr.
  EXPECT_EQ(run.out, "File not found\nSkontroluj menosuboru  v assign()  !!!\n");
  EXPECT_EQ(run.err, "");
  // The reference file stays until the next evaluation writes it again.
  EXPECT_TRUE(std::filesystem::exists("pp.pp"));
  EXPECT_FALSE(std::filesystem::exists("vysledky.vys"));
  EXPECT_FALSE(std::filesystem::exists("p.vys"));
}

TEST(EvaluateCliTest, UsageErrorsExitWithTwo) {
  ScopedWorkDir dir;
  // Each of these is a usage error: a test number outside 1 to 3, an option without its value, and
  // an extra argument.
  for (const char* args : {"evaluate --test 4", "evaluate --test", "evaluate --code", "evaluate extra"}) {
    CliResult run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("usage: belvik-cli evaluate [--test N] [--code CODE]"), std::string::npos) << args;
    EXPECT_FALSE(std::filesystem::exists("pp.pp")) << args;
  }
}

TEST(EvaluateCliTest, RunErrorExitsWithOne) {
  ScopedWorkDir dir;
  WriteLines("Kraj.out", {"a) 1"});
  // With a directory in place of the results table, the row cannot be written, so the run exits
  // with status 1 and reports the error only on stderr.
  std::filesystem::create_directory("vysledky.vys");
  CliResult run = RunCli("evaluate");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.ends_with(".\n")) << run.err;
}

}  // namespace
