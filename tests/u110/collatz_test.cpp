/*
 * Checks the Collatz step of task b) against the whole expected result text: the stored input
 * sets, edge inputs, and the two ways a 32-bit overflow stops the run. Each fixture test runs
 * through NumericTaskTest, which writes the input as VSTUP.IN in a fresh directory, runs the step
 * and returns the written bytes and any run-time error message. The statistics test calls
 * CollatzStatistics directly and reads the shared CollatzStats record it fills.
 */
#include "u110/collatz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numeric_fixture.h"
#include "u110/tasks.h"

namespace {

class CollatzTask : public NumericTaskTest {};

// One input text and the lines TaskB must write for it; the lines are joined with CR LF before
// comparing, so the file must match byte for byte.
struct CollatzCase {
  const char* input;
  std::vector<std::string> lines;
};

// The stored sets (their first line; the real of task c) stays unread) and the edge cases.
const CollatzCase kCases[] = {
    {"7 2.5",
     {"b) Postupnost: 7 22 11 34 17 52 26 13 40 20 10 5 16 8 4 2 1", "b) Dlzka: 17",
      "b) Priemer: 16.94", "b) Max. clen: 52", "b) Parne: 11", "b) Neparne: 6",
      "b) Pocet nadpriemernych:7 41.18%", "b) Najviac parnych: 4"}},
    {"5 1.5",
     {"b) Postupnost: 5 16 8 4 2 1", "b) Dlzka: 6", "b) Priemer: 6.00", "b) Max. clen: 16",
      "b) Parne: 4", "b) Neparne: 2", "b) Pocet nadpriemernych:2 33.33%",
      "b) Najviac parnych: 4"}},
    {"11 2.2",  // sets 3 and 4 share N
     {"b) Postupnost: 11 34 17 52 26 13 40 20 10 5 16 8 4 2 1", "b) Dlzka: 15",
      "b) Priemer: 17.27", "b) Max. clen: 52", "b) Parne: 10", "b) Neparne: 5",
      "b) Pocet nadpriemernych:5 33.33%", "b) Najviac parnych: 4"}},
    {"13 0.9",
     {"b) Postupnost: 13 40 20 10 5 16 8 4 2 1", "b) Dlzka: 10", "b) Priemer: 11.90",
      "b) Max. clen: 40", "b) Parne: 7", "b) Neparne: 3", "b) Pocet nadpriemernych:4 40.00%",
      "b) Najviac parnych: 4"}},
    {"87 2.4",
     {"b) Postupnost: 87 262 131 394 197 592 296 148 74 37 112 56 28 14 7 22 11 34 17 52 26 13 "
      "40 20 10 5 16 8 4 2 1",
      "b) Dlzka: 31", "b) Priemer: 87.61", "b) Max. clen: 592", "b) Parne: 21", "b) Neparne: 10",
      "b) Pocet nadpriemernych:8 25.81%", "b) Najviac parnych: 4"}},
    {"1",
     {"b) Postupnost: 1", "b) Dlzka: 1", "b) Priemer: 1.00", "b) Max. clen: 1", "b) Parne: 0",
      "b) Neparne: 1", "b) Pocet nadpriemernych:0 0.00%", "b) Najviac parnych: 0"}},
    {"0",
     {"b) Postupnost: 0", "b) Dlzka: 1", "b) Priemer: 0.00", "b) Max. clen: 1", "b) Parne: 1",
      "b) Neparne: 0", "b) Pocet nadpriemernych:0 0.00%", "b) Najviac parnych: 1"}},
    // An input file at its end reads N as 0.
    {"",
     {"b) Postupnost: 0", "b) Dlzka: 1", "b) Priemer: 0.00", "b) Max. clen: 1", "b) Parne: 1",
      "b) Neparne: 0", "b) Pocet nadpriemernych:0 0.00%", "b) Najviac parnych: 1"}},
    {"-6",
     {"b) Postupnost: -6", "b) Dlzka: 1", "b) Priemer: -6.00", "b) Max. clen: 1", "b) Parne: 1",
      "b) Neparne: 0", "b) Pocet nadpriemernych:0 0.00%", "b) Najviac parnych: 1"}},
    // The average 6.125 is an exact half: it rounds away from zero.
    {"3",
     {"b) Postupnost: 3 10 5 16 8 4 2 1", "b) Dlzka: 8", "b) Priemer: 6.13", "b) Max. clen: 16",
      "b) Parne: 5", "b) Neparne: 3", "b) Pocet nadpriemernych:3 37.50%",
      "b) Najviac parnych: 4"}},
    {"2",
     {"b) Postupnost: 2 1", "b) Dlzka: 2", "b) Priemer: 1.50", "b) Max. clen: 2", "b) Parne: 1",
      "b) Neparne: 1", "b) Pocet nadpriemernych:1 50.00%", "b) Najviac parnych: 1"}},
};

// For 0, empty input and -6 the expected sequence is N alone, while the maximum line reads 1 and N
// counts as one even term.
TEST_F(CollatzTask, WritesSequenceAndStatistics) {
  for (const CollatzCase& c : kCases) {
    const TaskRun run = Run(c.input, TaskB);
    EXPECT_EQ(run.error, "") << "input \"" << c.input << "\"";
    EXPECT_EQ(run.output, CrLfLines(c.lines)) << "input \"" << c.input << "\"";
  }
}

// TaskB reads only N: the real on the same line must still be the next thing read, so the step
// neither skips the line end nor consumes the real.
TEST_F(CollatzTask, LeavesTheNextNumberUnread) {
  const TaskRun run = Run("7 2.5\n", [] {
    TaskB();
    EXPECT_EQ(ReadReal(InputFile), 2.5);
  });
  EXPECT_EQ(run.error, "");
}

// CollatzStats is one shared record, so the call for 3 must replace every field left by the call
// for 7. For 3 the terms 3 10 5 16 8 4 2 1 give 8 terms, sum 49, average 49/8 = 6.125, maximum 16,
// five evens, three terms above average (10, 16, 8) and the run 16 8 4 2 of four evens.
TEST(CollatzStatistics, FillsEveryFieldAndOverwritesTheLastCall) {
  CollatzStatistics(7);
  CollatzStatistics(3);
  EXPECT_EQ(CollatzStats.TermCount, 8);
  EXPECT_EQ(CollatzStats.Sum, 49);
  EXPECT_EQ(CollatzStats.Average, 6.125);
  EXPECT_EQ(CollatzStats.MaxTerm, 16);
  EXPECT_EQ(CollatzStats.EvenCount, 5);
  EXPECT_EQ(CollatzStats.AboveAverage, 3);
  EXPECT_EQ(CollatzStats.LongestEvenRun, 4);
}

TEST_F(CollatzTask, TermOverflowCutsTheSequenceLine) {
  // 827370449 is odd and above 715827882: its successor does not fit 32 bits.
  const TaskRun run = Run("113383", TaskB);
  EXPECT_EQ(run.error, "Integer overflow");
  EXPECT_EQ(run.output.rfind("b) Postupnost: 113383 340150 170075 ", 0), 0u);
  EXPECT_TRUE(run.output.ends_with(" 827370449")) << run.output.substr(run.output.size() - 30);
  // No CR means the sequence line never got its line end and no statistics line was started.
  EXPECT_EQ(run.output.find('\r'), std::string::npos);
  EXPECT_EQ(SplitLines(run.output).size(), 1u);
}

TEST_F(CollatzTask, SumOverflowStopsAfterTheWholeSequenceLine) {
  // Every term fits 32 bits here, but 1500000000 + 750000000 already exceeds 2147483647, so the
  // sequence line is complete with its line end before the run stops.
  const TaskRun run = Run("1500000000", TaskB);
  EXPECT_EQ(run.error, "Integer overflow");
  const std::vector<std::string> lines = SplitLines(run.output);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(run.output.ends_with(" 4 2 1\r\n"));
  const std::string& line = lines[0];
  // The label "b) Postupnost:" holds two spaces; the other 222 separate the terms.
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2 + 222) << "223 terms after the label";
}

}  // namespace
