/*
 * Tests the checked real operations on Extended values. StoreDouble narrows to double with ties to
 * even, lets underflow through and raises overflow or invalid on out-of-range, infinite or NaN
 * input. FDiv, FSqrt and FCheck report their faults by message, and RoundReal and TruncReal
 * convert to int64, rejecting anything outside its range.
 */
#include "common/real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "common/errors.h"
#include "run_error.h"

namespace {

// HUGE_VALL is positive infinity; both constants are inputs for the fault cases.
const Extended kInf = HUGE_VALL;
const Extended kNaN = NAN;

TEST(RealTest, StoreDoubleRoundsToNearestAndTrapsOverflow) {
  // 1 + 2^-53 is a tie between 1 and 1 + 2^-52: it goes to the even one.
  EXPECT_EQ(StoreDouble(1.0L + std::ldexp(1.0L, -53)), 1.0);
  // 1 + 3·2⁻⁵³ lies exactly halfway between 1 + 2·2⁻⁵³ and 1 + 4·2⁻⁵³, and goes to the even 1 +
  // 2⁻⁵¹.
  EXPECT_EQ(StoreDouble(1.0L + 3 * std::ldexp(1.0L, -53)), 1.0 + std::ldexp(1.0, -51));
  EXPECT_EQ(StoreDouble(DBL_MAX), DBL_MAX);
  // Just below the point where DBL_MAX rounds up to infinity.
  Extended belowHalfUlp = (Extended)DBL_MAX + std::ldexp(1.0L, 970) - std::ldexp(1.0L, 960);
  EXPECT_EQ(StoreDouble(belowHalfUlp), DBL_MAX);
  EXPECT_EQ(StoreDouble(1e-400L), 0.0);  // underflow is no error
  struct {
    Extended x;
    const char* message;
  } faults[] = {{(Extended)DBL_MAX + std::ldexp(1.0L, 970), "Floating point overflow"},
                {-1e309L, "Floating point overflow"},
                {kInf, "Floating point overflow"},
                {kNaN, "Invalid floating point operation"}};
  for (const auto& c : faults) EXPECT_EQ(ErrorOf([&] { StoreDouble(c.x); }), c.message) << (double)c.x;
}

// Zero over zero is invalid, while a non-zero value over zero is division by zero. Overflow is
// judged against the extended range, so FCheck passes 1e4000, and the square root of −0 is no
// error.
TEST(RealTest, CheckedOperationsReportTheirFaults) {
  EXPECT_EQ(FDiv(1, 4), 0.25L);
  EXPECT_EQ(FSqrt(2.25L), 1.5L);
  EXPECT_EQ(FSqrt(-0.0L), 0.0L);
  EXPECT_EQ(FCheck(1e4000L), 1e4000L);  // extended range is wider than double
  struct {
    const char* what;
    std::function<void()> op;
    const char* message;
  } faults[] = {
      {"1/0", [] { FDiv(1, 0); }, "Floating point division by zero"},
      {"-1/0", [] { FDiv(-1, 0); }, "Floating point division by zero"},
      {"0/0", [] { FDiv(0, 0); }, "Invalid floating point operation"},
      {"huge/tiny", [] { FDiv(1e4000L, 1e-4000L); }, "Floating point overflow"},
      {"sqrt(-1)", [] { FSqrt(-1); }, "Invalid floating point operation"},
      {"check inf", [&] { FCheck(-kInf); }, "Floating point overflow"},
      {"check nan", [&] { FCheck(kNaN); }, "Invalid floating point operation"},
  };
  for (const auto& c : faults) EXPECT_EQ(ErrorOf(c.op), c.message) << c.what;
}

// RoundReal sends ties to the even integer and TruncReal drops the fraction toward zero;
// 3064.578125 gives 3065 and 3064.
TEST(RealTest, RoundGoesToEvenOnTiesAndTruncDropsTheFraction) {
  struct {
    Extended x;
    int64_t round, trunc;
  } cases[] = {{2.5L, 2, 2},           {3.5L, 4, 3},          {-2.5L, -2, -2},       {-3.5L, -4, -3},
               {0.5L, 0, 0},           {2.99L, 3, 2},         {-2.7L, -3, -2},       {3064.578125L, 3065, 3064},
               {2.9999999999999996, 3, 2},  // a double just below 3
               {-0.0L, 0, 0},          {9223372036854775807.0L, INT64_MAX, INT64_MAX},
               {9223372036854775806.5L, INT64_MAX - 1, INT64_MAX - 1},
               {-9223372036854775808.0L, INT64_MIN, INT64_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundReal(c.x), c.round) << (double)c.x;
    EXPECT_EQ(TruncReal(c.x), c.trunc) << (double)c.x;
  }
  // 2^63 - 0.5 rounds to the even 2^63, outside the range, but truncates into it.
  EXPECT_EQ(ErrorOf([] { RoundReal(9223372036854775807.5L); }), "Invalid floating point operation");
  EXPECT_EQ(TruncReal(9223372036854775807.5L), INT64_MAX);
  // Values of 2⁶³ and above, or below −2⁶³, plus infinity and NaN make both conversions raise
  // "Invalid floating point operation", not an overflow.
  for (Extended x : {9223372036854775808.0L, -9223372036854775809.0L, 1e30L, kInf, kNaN}) {
    EXPECT_EQ(ErrorOf([&] { RoundReal(x); }), "Invalid floating point operation") << (double)x;
    EXPECT_EQ(ErrorOf([&] { TruncReal(x); }), "Invalid floating point operation") << (double)x;
  }
}

}  // namespace
