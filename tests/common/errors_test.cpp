/*
 * Tests the run-time error layer: fixed texts for I/O codes, the mapping from errno to those
 * codes, and the checked operations that raise errors. Every raised error is observed as its
 * message text through ErrorOf, so each test compares strings. Checked arithmetic must trap
 * exactly one step past the 32-bit or 64-bit limits and give exact results at them.
 */
#include "common/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "run_error.h"

namespace {

// Codes 2, 3, 4, 5, 100, 101 and 106 have their own texts; any other code, such as 0, 103 or 104,
// falls back to "I/O error N". ThrowInOut must raise the same text.
TEST(ErrorsTest, InOutMessagesByCode) {
  struct {
    int code;
    const char* message;
  } cases[] = {{2, "File not found"},        {3, "Invalid filename"},      {4, "Too many open files"},
               {5, "File access denied"},    {100, "Read beyond end of file"}, {101, "Disk full"},
               {106, "Invalid numeric input"}, {103, "I/O error 103"},     {104, "I/O error 104"},
               {0, "I/O error 0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(InOutMessage(c.code), c.message) << "code " << c.code;
    EXPECT_EQ(ErrorOf([&] { ThrowInOut(c.code); }), c.message) << "code " << c.code;
  }
}

TEST(ErrorsTest, ErrnoMapsToTheNamedCodes) {
  struct {
    int err;
    int code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EISDIR, 5}, {ENOSPC, 101}};
  // EACCES and EISDIR both land on 5, so a directory opened as a file reads as access denied.
  for (const auto& c : cases) EXPECT_EQ(InOutCodeFromErrno(c.err), c.code) << "errno " << c.err;
}

TEST(ErrorsTest, OtherRunErrorMessages) {
  EXPECT_EQ(ErrorOf(ThrowRangeCheck), "Range check error");
  EXPECT_EQ(ErrorOf(ThrowIntOverflow), "Integer overflow");
  EXPECT_EQ(ErrorOf(ThrowIntDivByZero), "Division by zero");
  EXPECT_EQ(ErrorOf(ThrowFloatInvalid), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf(ThrowFloatDivByZero), "Floating point division by zero");
  EXPECT_EQ(ErrorOf(ThrowFloatOverflow), "Floating point overflow");
}

// 46340² = 2147395600 fits below 2147483647, while 46341² = 2147488281 does not. -1 − max is
// exactly INT32_MIN and fits, but 0 − INT32_MIN needs +2³¹ and overflows. The 64-bit forms accept
// 32-bit limits plus one, and −2³² × 2³¹ = −2⁶³ fits where the positive product does not.
TEST(ErrorsTest, CheckedArithmeticTrapsExactlyAtTheLimits) {
  const int32_t max = INT32_MAX, min = INT32_MIN;
  const int64_t max64 = INT64_MAX, min64 = INT64_MIN;
  struct {
    const char* what;
    std::function<int64_t()> op;
    int64_t result;  // ignored when overflow is expected
    bool overflows;
  } cases[] = {
      {"AddInt max+0", [&] { return AddInt(max, 0); }, max, false},
      {"AddInt max+1", [&] { return AddInt(max, 1); }, 0, true},
      {"AddInt min+-1", [&] { return AddInt(min, -1); }, 0, true},
      {"SubInt min-1", [&] { return SubInt(min, 1); }, 0, true},
      {"SubInt 0-min", [&] { return SubInt(0, min); }, 0, true},
      {"SubInt -1-max", [&] { return SubInt(-1, max); }, min, false},
      {"MulInt 46341^2", [&] { return MulInt(46341, 46341); }, 0, true},
      {"MulInt 46340^2", [&] { return MulInt(46340, 46340); }, 2147395600, false},
      {"MulInt min*-1", [&] { return MulInt(min, -1); }, 0, true},
      {"AddInt64 max+1", [&] { return AddInt64(max64, 1); }, 0, true},
      {"AddInt64 max32+1", [&] { return AddInt64(max, 1); }, int64_t(max) + 1, false},
      {"SubInt64 min-1", [&] { return SubInt64(min64, 1); }, 0, true},
      {"MulInt64 2^32*2^31", [&] { return MulInt64(int64_t(1) << 32, int64_t(1) << 31); }, 0, true},
      {"MulInt64 -2^32*2^31", [&] { return MulInt64(-(int64_t(1) << 32), int64_t(1) << 31); }, min64, false},
  };
  for (const auto& c : cases) {
    if (c.overflows) {
      EXPECT_EQ(ErrorOf([&] { c.op(); }), "Integer overflow") << c.what;
    } else {
      EXPECT_EQ(c.op(), c.result) << c.what;
    }
  }
}

// Both ends of the 32-bit range pass through unchanged, and one past either end raises "Range
// check error".
TEST(ErrorsTest, NarrowingIsRangeChecked) {
  EXPECT_EQ(ToInt32(INT32_MAX), INT32_MAX);
  EXPECT_EQ(ToInt32(INT32_MIN), INT32_MIN);
  EXPECT_EQ(ErrorOf([] { ToInt32(int64_t(INT32_MAX) + 1); }), "Range check error");
  EXPECT_EQ(ErrorOf([] { ToInt32(int64_t(INT32_MIN) - 1); }), "Range check error");
}

}  // namespace
