// belvik-cli check --json and the check's missing and unmatched lines, run as
// a user would, against the scoring of the same files: the missing lines of
// each letter account exactly for its lost points, the unmatched lines are the
// candidate's lines that equal no reference line, and the run's end is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Unit1/scoring.h"
#include "support/cli.h"
#include "support/fixtures.h"
#include "u110/reference.h"
#include "u110/testsets.h"

namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

Lines ReadLines(const std::string& name) {
  Lines lines;
  std::string bytes = ReadBytes(name), line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

void WriteLines(const std::string& name, const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteBytes(name, bytes);
}

// The reference answers of a test, as the check will compute them.
Lines ReferenceOf(int testIndex) {
  WriteTestInput(testIndex);
  RunReference("expected.pp");
  Lines lines = ReadLines("expected.pp");
  std::filesystem::remove("expected.pp");
  return lines;
}

Json CheckJson(const std::string& args, int expectedStatus = 0) {
  CliResult r = RunCli("check " + args + " --json");
  EXPECT_EQ(expectedStatus, r.status) << r.err;
  EXPECT_EQ(1, std::count(r.out.begin(), r.out.end(), '\n')) << "one object on one line: " << r.out;
  return Json::parse(r.out);
}

// A candidate file of test 2 with wrong, missing, repeated and stray lines,
// checked with a program that leaves it as it is.
TEST(CliCheckJson, MissingLinesAccountForTheLostPoints) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  Lines reference = ReferenceOf(1);
  Lines candidate;
  std::map<char, Lines> removed;  // per letter: what the candidate lacks
  Lines unmatched;
  std::map<char, int> seen;
  for (const std::string& line : reference) {
    char letter = line.empty() ? 0 : line[0];
    int n = seen[letter]++;
    // Drop the second line of b, e and g, every j line but the first, and the first k line.
    if ((n == 1 && (letter == 'b' || letter == 'e' || letter == 'g')) || (letter == 'j' && n > 0) ||
        (letter == 'k' && n == 0)) {
      removed[letter].push_back(line);
      continue;
    }
    if (letter == 'c') {  // a wrong answer in place of the right one
      removed[letter].push_back(line);
      candidate.push_back(line + "0");
      unmatched.push_back(line + "0");
      continue;
    }
    candidate.push_back(line);
  }
  ASSERT_EQ(6u, removed.size());
  candidate[0] = "MENO: J\xfAlia \x8Akolsk\xE1";  // Júlia Školská, in the files' code page
  unmatched.insert(unmatched.begin(), candidate[0]);
  candidate.push_back("  " + reference[1]);  // matches once trimmed, but counts under the blank
  candidate.push_back("x) navyse");
  unmatched.push_back("x) navyse");
  WriteLines("Kraj.out", candidate);

  Json j = CheckJson("quick.exe --test 2");

  // The same files scored in this process.
  WriteTestInput(1);
  RunReference("scored.pp");
  TScoreResult score = ScoreResults("Kraj.out", "scored.pp");
  EXPECT_EQ("quick.exe", j["program"]);
  EXPECT_EQ(2, j["test"]);
  EXPECT_EQ("Júlia Školská", j["name"]);
  EXPECT_EQ(score.TotalEarned, j["earned"]);
  EXPECT_EQ(score.TotalMax, j["max"]);
  EXPECT_EQ(score.Penalty, j["penalty"]);
  EXPECT_EQ(10, score.Penalty);  // the blank line and "x)"
  EXPECT_DOUBLE_EQ(double(score.Percentage), j["percent"].get<double>());

  int earned = 5, max = 5;
  for (const TTaskScore& task : TaskScores) {
    char letter = task.Tag[0];
    SCOPED_TRACE(std::string(1, letter));
    const Json& t = j["tasks"][std::string(1, letter)];
    EXPECT_EQ(task.Earned, t["earned"]);
    EXPECT_EQ(task.MaxPoints, t["max"]);
    Lines missing = t["missing"].get<Lines>();
    EXPECT_EQ(removed[letter], missing);
    int lost = task.PerLine != 0 ? task.Points * int(missing.size()) : missing.empty() ? 0 : task.Points;
    EXPECT_EQ(task.MaxPoints - task.Earned, lost);
    earned += task.Earned;
    max += task.MaxPoints;
  }
  EXPECT_EQ(earned - score.Penalty, j["earned"]);
  EXPECT_EQ(max, j["max"]);

  Lines listed = j["unmatched"].get<Lines>();
  ASSERT_EQ(unmatched.size(), listed.size());
  EXPECT_EQ("MENO: Júlia Školská", listed[0]);
  for (size_t i = 1; i < unmatched.size(); ++i) EXPECT_EQ(unmatched[i], listed[i]);
  EXPECT_EQ(int(unmatched.size()), j["unmatched_count"]);

  // Without --json: the report, then the same lines per letter.
  CliResult r = RunCli("check quick.exe --test 2");
  EXPECT_EQ(0, r.status) << r.err;
  std::string c = removed['c'][0];
  EXPECT_NE(std::string::npos, r.out.find("\nc) stratené body: 9\n  - " + c + "\n  + " + c + "0\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\nj) stratené body: 20\n  - " + removed['j'][0] + "\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\nriadky bez písmena úlohy:\n  + MENO: Júlia Školská\n")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("\na) stratené")) << r.out;
}

// How the program ended, for each outcome; the scores are there whenever
// "Kraj.out" is, and null when it is not (status 3).
TEST(CliCheckJson, TellsHowTheProgramEnded) {
  ScopedWorkDir dir;
  InstallFixture("ending", "segv.exe");
  InstallFixture("ending", "exit3.exe");
  InstallFixture("endless", "endless.exe");
  InstallFixture("writer", "writer.exe");
  struct Case {
    const char* args;
    const char* outcome;
    Json exitCode, signal;
  } cases[] = {
      {"writer.exe", "exited", 0, nullptr},
      {"exit3.exe", "exited", 3, nullptr},
      {"segv.exe", "signaled", nullptr, 11},
      {"endless.exe --limit 100", "time-limit", nullptr, nullptr},
      {"gone.exe", "not-started", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Json j = CheckJson(c.args);
    EXPECT_EQ(c.outcome, j["outcome"]);
    EXPECT_EQ(c.exitCode, j["exit_code"]);
    EXPECT_EQ(c.signal, j["signal"]);
    EXPECT_TRUE(j["wall_ms"].is_number() && j["cpu_ms"].is_number() && j["peak_kib"].is_number_integer());
    EXPECT_EQ("Fixture Writer", j["name"]);  // the file the writer left
    EXPECT_EQ(14u, j["tasks"].size());
  }
  EXPECT_GE(CheckJson("endless.exe --limit 100")["wall_ms"].get<double>(), 100);

  std::filesystem::remove("Kraj.out");
  Json j = CheckJson("gone.exe", 3);
  EXPECT_EQ("not-started", j["outcome"]);
  for (const char* key : {"name", "earned", "max", "percent", "penalty", "tasks", "unmatched", "unmatched_count"})
    EXPECT_TRUE(j[key].is_null()) << key;
}

// The unmatched lines are listed up to a thousand and all counted; they are
// trimmed and cut at 55 characters, as the scoring compares them.
TEST(CliCheckJson, UnmatchedLinesAreListedUpToAThousand) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  Lines candidate;
  for (int i = 0; i < 1500; ++i) candidate.push_back("  z) " + std::to_string(i) + std::string(60, '.') + "  ");
  WriteLines("Kraj.out", candidate);
  Json j = CheckJson("quick.exe");
  Lines listed = j["unmatched"].get<Lines>();
  ASSERT_EQ(kUnmatchedListed, listed.size());
  EXPECT_EQ(1500, j["unmatched_count"]);
  EXPECT_EQ(candidate[999].substr(2, 53), listed[999]);
  EXPECT_EQ(5 * 1500, j["penalty"]);

  CliResult r = RunCli("check quick.exe");
  EXPECT_NE(std::string::npos, r.out.find("\nďalšie nezhodné riadky (nevypísané): 500\n")) << r.out.substr(0, 300);
}

}  // namespace
