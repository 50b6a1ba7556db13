#include "u110/ternary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric_fixture.h"
#include "u110/tasks.h"

namespace {

class TernaryTask : public NumericTaskTest {};

TEST(TernaryParity, ParityOfTheDigitsTwo) {
  const int32_t expected[] = {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0};
  for (int n = 0; n < 14; n++) EXPECT_EQ(TernaryParity(n), expected[n]) << "T(" << n << ")";
  // 2 2 2 in base 3 has three digits 2; 3^39 - 1 has thirty-nine.
  EXPECT_EQ(TernaryParity(26), 1);
  EXPECT_EQ(TernaryParity(4052555153018976266LL), 1);
  for (int64_t n : {int64_t{-1}, int64_t{-2}, int64_t{-5}, int64_t{-26}, INT64_MIN}) EXPECT_EQ(TernaryParity(n), 0) << n;
}

TEST(OnesUpTo, MatchesATermByTermCount) {
  int64_t ones = 0;
  for (int64_t n = 0; n <= 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3; n++) {
    ones += TernaryParity(n);
    ASSERT_EQ(OnesUpTo(n), ones) << "S(" << n << ")";
  }
  for (int64_t n : {int64_t{-1}, int64_t{-2}, int64_t{-3}, INT64_MIN}) EXPECT_EQ(OnesUpTo(n), 0) << n;
}

TEST(OnesUpTo, ExcessAtTheLargeArgumentsOfTaskN) {
  // X = m - 1 ternary ones has m more zeros than ones up to it; Y = ternary 21
  // and m ones has m more ones than zeros. Up to the 64-bit limit of each.
  int64_t x = 0;
  for (int m = 1; m <= 41; m++) {
    if (m > 1) x = 3 * x + 1;
    EXPECT_EQ(x + 1 - 2 * OnesUpTo(x), m) << "X for m = " << m;
  }
  int64_t y = 7;
  for (int m = 1; m <= 37; m++) {
    y = 3 * y + 1;
    EXPECT_EQ(2 * OnesUpTo(y) - (y + 1), m) << "Y for m = " << m;
  }
}

struct LmnCase {
  const char* input;
  std::vector<std::string> lines;
};

TEST_F(TernaryTask, WritesTheLinesOfTasksLToN) {
  const LmnCase cases[] = {
      {"2 1",
       {"l) T[2]...: 100111000100", "l) Pocet 1: 1", "l) Pocet 0: 2",
        "m) Pre: 7 rovnako 1: 4 0: 4", "n) Nul o: 1 viac pre: 0 mame 0: 1 1: 0",
        "n) Nul o: 1 menej pre: 22 mame 0: 11 1: 12"}},
      {"22 3",
       {"l) T[22]...: 100010010011", "l) Pocet 1: 12", "l) Pocet 0: 11",
        "m) Pre: 23 rovnako 1: 12 0: 12", "m) Pre: 49 rovnako 1: 25 0: 25",
        "m) Pre: 55 rovnako 1: 28 0: 28", "n) Nul o: 3 viac pre: 4 mame 0: 4 1: 1",
        "n) Nul o: 3 menej pre: 202 mame 0: 100 1: 103"}},
      {"2222 4",
       {"l) T[2222]...: 000100111011", "l) Pocet 1: 1110", "l) Pocet 0: 1113",
        "m) Pre: 2245 rovnako 1: 1123 0: 1123", "m) Pre: 2251 rovnako 1: 1126 0: 1126",
        "m) Pre: 2253 rovnako 1: 1127 0: 1127", "m) Pre: 2255 rovnako 1: 1128 0: 1128",
        "n) Nul o: 4 viac pre: 13 mame 0: 9 1: 5",
        "n) Nul o: 4 menej pre: 607 mame 0: 302 1: 306"}},
      // Without line 25, n and m read as 0: k = 1 alone is examined and fails.
      {"",
       {"l) T[0]...: 001001110001", "l) Pocet 1: 0", "l) Pocet 0: 1",
        "n) Nul o: 0 viac pre: 0 mame 0: 1 1: 0", "n) Nul o: 0 menej pre: 7 mame 0: 4 1: 4"}},
      // Negative indices are all 0; the prefix up to k = -1 is empty and so balanced.
      {"-5 1",
       {"l) T[-5]...: 000000010011", "l) Pocet 1: 0", "l) Pocet 0: -4",
        "m) Pre: -1 rovnako 1: 0 0: 0", "n) Nul o: 1 viac pre: 0 mame 0: 1 1: 0",
        "n) Nul o: 1 menej pre: 22 mame 0: 11 1: 12"}},
  };
  for (const LmnCase& c : cases) {
    const TaskRun run = Run(c.input, TaskLMN);
    EXPECT_EQ(run.error, "") << c.input;
    EXPECT_EQ(run.output, CrLfLines(c.lines)) << c.input;
  }
}

TEST_F(TernaryTask, LargerStoredSets) {
  struct Case {
    const char* input;
    const char* firstLine;
    size_t mLines;
    const char* lastMLine;
  };
  const Case cases[] = {
      {"5555 25", "l) T[5555]...: 011000111011", 25, "m) Pre: 5661 rovnako 1: 2831 0: 2831"},
      {"111111 23", "l) T[111111]...: 110001001110", 23,
       "m) Pre: 111221 rovnako 1: 55611 0: 55611"},
      {"5555555 29", "l) T[5555555]...: 000100111011", 29,
       "m) Pre: 5561905 rovnako 1: 2780953 0: 2780953"},
  };
  for (const Case& c : cases) {
    const TaskRun run = Run(c.input, TaskLMN);
    EXPECT_EQ(run.error, "") << c.input;
    const std::vector<std::string> lines = SplitLines(run.output);
    ASSERT_EQ(lines.size(), 3 + c.mLines + 2) << c.input;
    EXPECT_EQ(lines[0], c.firstLine) << c.input;
    EXPECT_EQ(lines[2 + c.mLines], c.lastMLine) << c.input;
    EXPECT_EQ(lines[3 + c.mLines].rfind("n) Nul o: ", 0), 0u) << c.input;
  }
}

TEST_F(TernaryTask, CarriedCountsGiveTheLinesOfAFreshCountPerK) {
  // Starts around powers of 3, where many digits carry at once, and below 0.
  for (int32_t n : {-9, -2, -1, 0, 1, 2, 25, 79, 241, 727, 2185, 6559, 59047, 177145, 5555555}) {
    for (int32_t m : {1, 7, 20}) {
      std::vector<std::string> expected;
      for (int32_t k = n + 1; int32_t(expected.size()) < m; ++k) {
        int64_t s = OnesUpTo(k);
        if (k % 2 != 0 && 2 * s == int64_t{k} + 1)
          expected.push_back("m) Pre: " + std::to_string(k) + " rovnako 1: " + std::to_string(s) + " 0: " +
                             std::to_string(s));
      }
      const std::string input = std::to_string(n) + " " + std::to_string(m);
      const TaskRun run = Run(input, TaskLMN);
      EXPECT_EQ(run.error, "") << input;
      const std::vector<std::string> lines = SplitLines(run.output);
      ASSERT_EQ(lines.size(), size_t(3 + m + 2)) << input;
      EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + m), expected) << input;
    }
  }
}

TEST_F(TernaryTask, ZeroLinesAskedStopsAfterTheFirstCandidate) {
  // k = 7 is balanced; with m = 0 it is written and the search ends there
  // rather than running on until k overflows. Negative m ends the same way.
  for (const char* input : {"6 0", "6 -3"}) {
    const TaskRun run = Run(input, TaskLMN);
    EXPECT_EQ(run.error, "") << input;
    const std::vector<std::string> lines = SplitLines(run.output);
    ASSERT_EQ(lines.size(), 6u) << input;
    EXPECT_EQ(lines[3], "m) Pre: 7 rovnako 1: 4 0: 4") << input;
  }
}

TEST_F(TernaryTask, OverflowsStopTheRun) {
  struct Case {
    const char* input;
    std::string output;  // what stands in the file when the run stops
  };
  const Case cases[] = {
      // n + 11 passes the 32-bit maximum: the label is out, no digit.
      {"2147483637 1", "l) T[2147483637]...: "},
      // The l) lines fit; k then passes the maximum before a balanced prefix turns up.
      {"2147483636 1",
       CrLfLines({"l) T[2147483636]...: 000100111000", "l) Pocet 1: 1073741818",
                  "l) Pocet 0: 1073741819"})},
  };
  for (const Case& c : cases) {
    const TaskRun run = Run(c.input, TaskLMN);
    EXPECT_EQ(run.error, "Integer overflow") << c.input;
    EXPECT_EQ(run.output, c.output) << c.input;
  }
}

TEST_F(TernaryTask, TaskNLimits) {
  // Y leaves 64 bits from m = 38 on, before either n) line is written.
  const TaskRun last = Run("0 37", TaskLMN);
  EXPECT_EQ(last.error, "");
  EXPECT_TRUE(last.output.ends_with("n) Nul o: 37 menej pre: 3377129294182480222 mame 0: "
                                    "1688564647091240093 1: 1688564647091240130\r\n"))
      << last.output;
  const TaskRun over = Run("0 38", TaskLMN);
  EXPECT_EQ(over.error, "Integer overflow");
  EXPECT_EQ(over.output.find("n)"), std::string::npos);
}

}  // namespace
