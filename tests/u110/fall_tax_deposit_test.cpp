/*
 * Tests tasks c), d) and e): the tower height from a fall time, the tax taken from the roots of a
 * quadratic, and twelve months of a deposit with monthly interest and its yearly rate. Each run
 * goes through NumericTaskTest, which writes the input file, runs the steps and returns the
 * written bytes and the run-time error message. The stored sets run all three steps in file order;
 * the other tests feed one step only the numbers it reads and check its lines or its error.
 */
#include "u110/fall_tax_deposit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "numeric_fixture.h"

namespace {

// Input for one step and the single line it must write, compared as the whole file with its CR LF.
struct LineCase {
  const char* input;
  const char* line;  // the only line the step writes
};

class FallTaxDepositTask : public NumericTaskTest {
 protected:
  // Input text for tasks c), d), e) in the stored layout: the time stands after N.
  TaskRun RunCDE(const std::string& input) {
    // ReadInt consumes N first, so TaskC starts at the time that follows it.
    return Run(input, [] {
      ReadInt(InputFile);
      TaskC();
      TaskD();
      TaskE();
    });
  }

  // Runs step on each input in turn; a case fails on any error or when the file holds more than
  // that one line or a different one.
  void ExpectOneLine(void (*step)(), std::initializer_list<LineCase> cases) {
    for (const LineCase& c : cases) {
      const TaskRun run = Run(c.input, step);
      EXPECT_EQ(run.error, "") << c.input;
      EXPECT_EQ(run.output, CrLfLines({c.line})) << c.input;
    }
  }
};

TEST_F(FallTaxDepositTask, StoredSetOneWritesEveryLine) {
  // The months compound 1%: 1000 × 1.01 = 1010.00, then 1020.10, and after twelve months 1126.83,
  // which is 12.68% above the deposit.
  const TaskRun run = RunCDE("7 2.5\r\n1.0 -5.0 6.0\r\n1000.0 1.0\r\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, CrLfLines({
                            "c) Vyska veze: 30m 65cm",
                            "d) Dan: 2KT",
                            "e) Vklad: 1000.00KT  Percento: 1.00% p.m.",
                            "e)  1.  1010.00KT",
                            "e)  2.  1020.10KT",
                            "e)  3.  1030.30KT",
                            "e)  4.  1040.60KT",
                            "e)  5.  1051.01KT",
                            "e)  6.  1061.52KT",
                            "e)  7.  1072.14KT",
                            "e)  8.  1082.86KT",
                            "e)  9.  1093.69KT",
                            "e) 10.  1104.62KT",
                            "e) 11.  1115.67KT",
                            "e) 12.  1126.83KT",
                            "e) Rocny urok: 12.68% p.a.",
                        }));
}

// The lines of one stored input that tell it apart: tower, tax, deposit header, first and twelfth
// month, and the yearly rate.
struct StoredSet {
  const char* input;
  const char* c;
  const char* d;
  const char* vklad;
  const char* month1;
  const char* month12;
  const char* rate;
};

TEST_F(FallTaxDepositTask, OtherStoredSets) {
  const StoredSet sets[] = {
      {"5 1.5\r\n-1.5 7.5 -9.0\r\n10000.0 1.1\r\n", "c) Vyska veze: 11m 3cm", "d) Dan: 2KT",
       "e) Vklad: 10000.00KT  Percento: 1.10% p.m.", "e)  1. 10110.00KT", "e) 12. 11402.86KT",
       "e) Rocny urok: 14.03% p.a."},
      {"11 2.2\r\n2.0 -46.0 264.0\r\n1000000.0 0.6\r\n", "c) Vyska veze: 23m 73cm",
       "d) Dan: 11KT", "e) Vklad: 1000000.00KT  Percento: 0.60% p.m.", "e)  1. 1006000.00KT",
       "e) 12. 1074424.17KT", "e) Rocny urok: 7.44% p.a."},
      // The roots come out as 3.99999999999999822... and 3.0000000000000013...
      {"11 1.6\r\n0.1 -0.7 1.2\r\n1111.0 1.2\r\n", "c) Vyska veze: 12m 55cm", "d) Dan: 3KT",
       "e) Vklad: 1111.00KT  Percento: 1.20% p.m.", "e)  1.  1124.33KT", "e) 12.  1281.98KT",
       "e) Rocny urok: 15.39% p.a."},
      {"13 0.9\r\n-15 75 -90\r\n5555.0 0.75\r\n", "c) Vyska veze: 3m 97cm", "d) Dan: 2KT",
       "e) Vklad: 5555.00KT  Percento: 0.75% p.m.", "e)  1.  5596.66KT", "e) 12.  6076.10KT",
       "e) Rocny urok: 9.38% p.a."},
      // The roots come out as 14.999999999999998... and exactly 8.
      {"87 2.4\r\n1.1 -25.30 132.0\r\n99999.0 1.25\r\n", "c) Vyska veze: 28m 24cm", "d) Dan: 8KT",
       "e) Vklad: 99999.00KT  Percento: 1.25% p.m.", "e)  1. 101248.99KT", "e) 12. 116074.29KT",
       "e) Rocny urok: 16.08% p.a."},
  };
  for (const StoredSet& s : sets) {
    const TaskRun run = RunCDE(s.input);
    EXPECT_EQ(run.error, "") << s.input;
    const std::vector<std::string> lines = SplitLines(run.output);
    // Tower, tax, header, twelve months and the rate make 16 lines, so month 1 is lines[3] and
    // month 12 is lines[14].
    ASSERT_EQ(lines.size(), 16u) << s.input;
    EXPECT_EQ(lines[0], s.c) << s.input;
    EXPECT_EQ(lines[1], s.d) << s.input;
    EXPECT_EQ(lines[2], s.vklad) << s.input;
    EXPECT_EQ(lines[3], s.month1) << s.input;
    EXPECT_EQ(lines[14], s.month12) << s.input;
    EXPECT_EQ(lines[15], s.rate) << s.input;
  }
}

TEST_F(FallTaxDepositTask, TowerHeight) {
  // -2.5 gives the same line as the time 2.5 in the first stored set, so the sign of the time does
  // not count. The last case is 2147481996 cm, just under the 32-bit limit 2147483647.
  ExpectOneLine(TaskC, {
      {"0", "c) Vyska veze: 0m 0cm"},
      {"-2.5", "c) Vyska veze: 30m 65cm"},
      {"0.45", "c) Vyska veze: 0m 99cm"},
      // The largest height that still fits 32 bits.
      {"2092.76", "c) Vyska veze: 21474819m 96cm"},
  });
}

TEST_F(FallTaxDepositTask, HeightBeyond32BitsIsARangeError) {
  // 1e10 s is far past 64 bits of centimetres too: the message stays the same.
  for (const char* t : {"2092.77", "-2092.77", "1e10"}) {
    const TaskRun run = Run(t, TaskC);
    EXPECT_EQ(run.error, "Range check error") << t;
    EXPECT_EQ(run.output, "") << t;
  }
}

// In every case here and in the stored sets the tax equals the smaller absolute root with its
// fraction dropped: roots 8 and 15 give 8KT, roots 11 and 12 give 11KT. Without real roots no tax
// is paid.
TEST_F(FallTaxDepositTask, Tax) {
  ExpectOneLine(TaskD, {
      {"1 -4 4", "d) Dan: 2KT"},  // D = 0, both roots 2
      {"1 0 1", "d) Dane neplatim"},
      {"1 5 6", "d) Dan: 2KT"},  // roots -2 and -3 count by their absolute value
      // Roots 2.999 and 5: the fraction is dropped, not rounded.
      {"1 -7.999 14.995", "d) Dan: 2KT"},
      // Roots 2 and 3, and 1 and 9: with the discriminant formed in extended
      // precision the smaller comes out as exactly 2 and as 0.99999999999999978;
      // formed in double arithmetic it would land on the other side of the integer.
      {"0.1 -0.5 0.6", "d) Dan: 2KT"},
      {"0.1 -1.0 0.9", "d) Dan: 0KT"},
  });
}

// With no quadratic term nothing is written; b = -2 gives division by zero, while b = 2, b = 0 and
// empty input give an invalid operation.
TEST_F(FallTaxDepositTask, TaxWithoutQuadraticTermIsAFloatingPointError) {
  struct ErrorCase {
    const char* input;
    const char* message;
  };
  const ErrorCase cases[] = {
      {"0 -2 1", "Floating point division by zero"},
      {"0 2 1", "Invalid floating point operation"},
      {"0 0 1", "Invalid floating point operation"},
      {"", "Invalid floating point operation"},  // every missing real reads as 0
  };
  for (const ErrorCase& c : cases) {
    const TaskRun run = Run(c.input, TaskD);
    EXPECT_EQ(run.error, c.message) << c.input;
    EXPECT_EQ(run.output, "") << c.input;
  }
}

TEST_F(FallTaxDepositTask, DepositWithoutInterestKeepsItsAmount) {
  const TaskRun run = Run("1000 0\r\n", TaskE);
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> lines = SplitLines(run.output);
  ASSERT_EQ(lines.size(), 14u);
  // lines[0] is the header and lines[1] to lines[12] are months 1 to 12.
  for (int month = 1; month <= 12; month++) EXPECT_TRUE(lines[month].ends_with(" 1000.00KT")) << lines[month];
  EXPECT_EQ(lines[13], "e) Rocny urok: 0.00% p.a.");
}

// At -1% a month the amount is 1000 × 0.99^12 ≈ 886.38 after a year, 11.36% below the deposit.
TEST_F(FallTaxDepositTask, NegativeInterestGivesFallingAmounts) {
  const TaskRun run = Run("1000 -1\r\n", TaskE);
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> lines = SplitLines(run.output);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "e) Vklad: 1000.00KT  Percento: -1.00% p.m.");
  EXPECT_EQ(lines[1], "e)  1.   990.00KT");
  EXPECT_EQ(lines[13], "e) Rocny urok: -11.36% p.a.");
}

// Every month still comes out as 0.00; only the yearly rate fails.
TEST_F(FallTaxDepositTask, ZeroDepositFailsAtTheRate) {
  const TaskRun run = Run("0 1\r\n", TaskE);
  EXPECT_EQ(run.error, "Invalid floating point operation");
  const std::vector<std::string> lines = SplitLines(run.output);
  ASSERT_EQ(lines.size(), 13u) << "the twelve months are written, the rate is not";
  EXPECT_EQ(lines[0], "e) Vklad: 0.00KT  Percento: 1.00% p.m.");
  EXPECT_EQ(lines[12], "e) 12.     0.00KT");
}

TEST_F(FallTaxDepositTask, DepositEndsItsInputLine) {
  // TaskE skips the rest of its line after the two numbers, so the next read starts at the digits
  // on the following line.
  const TaskRun run = Run("1000 1 extra words\r\n194587326\r\n", [] {
    TaskE();
    EXPECT_EQ(ReadString(InputFile, 9), "194587326");
  });
  EXPECT_EQ(run.error, "");
}

}  // namespace
