/*
 * Tests conversion between numbers and text. ParseIntToken, TextToInt and ParseRealToken read
 * integer and real tokens and report validity. IntText and RealText write integers and fixed-point
 * reals, and PadLeft right-aligns the result. RealText's rounding is pinned down on stored binary
 * values, so cases near a decimal half show which side the stored value fell on.
 */
#include "common/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Decimal tokens take an optional sign and leading zeros and must fit in 32 bits. Hexadecimal
// takes a "$", "x", "X" or "0x" prefix, no sign, and at most eight significant digits, read as a
// 32-bit pattern, so "$FFFFFFFF" gives −1. Points, commas, exponents, trailing letters and a bare
// sign or prefix are rejected.
TEST(NumTextTest, IntegerTokens) {
  struct {
    const char* token;
    bool valid;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"-12", true, -12},
      {"+7", true, 7},
      {"007", true, 7},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"-0002147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"x1f", true, 31},
      {"X1F", true, 31},
      {"0x1F", true, 31},
      {"0XaBc", true, 0xABC},
      {"$7FFFFFFF", true, INT32_MAX},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"$00000000FFFFFFFF", true, -1},  // leading zeros do not count
      {"$100000000", false, 0},         // nine significant digits
      {"$", false, 0},
      {"0x", false, 0},
      {"-$1F", false, 0},  // no sign before a hexadecimal number
      {"$1G", false, 0},
      {"2.5", false, 0},
      {"7,5", false, 0},
      {"12abc", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"1e2", false, 0},
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    // Start from a sentinel so a valid token that left v unwritten cannot match its expected value
    // by chance.
    int32_t v = 12345;
    EXPECT_EQ(ParseIntToken(c.token, v), c.valid) << '"' << c.token << '"';
    if (c.valid) {
      EXPECT_EQ(v, c.value) << '"' << c.token << '"';
    }
  }
}

// Only leading spaces are skipped. A tab, a trailing space, an inner space or a text of spaces
// alone makes the text invalid, and hexadecimal works after the spaces (" $10" gives 16).
TEST(NumTextTest, EditFieldTextSkipsLeadingSpacesOnly) {
  struct {
    const char* text;
    bool valid;
    int32_t value;
  } cases[] = {{"1000", true, 1000}, {"   250", true, 250}, {"  -5", true, -5}, {" $10", true, 16},
               {"250 ", false, 0},   {"", false, 0},        {"   ", false, 0},  {"\t5", false, 0},
               {"5 5", false, 0},    {"1 000", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TextToInt(c.text, v), c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
  }
}

// A real token needs a digit on at least one side of the point (".5" and "5." pass, "." fails). An
// exponent needs digits after its sign and takes no fraction. Hexadecimal, "inf" and "nan" are
// rejected, while a huge negative exponent or zero digits give 0 rather than an error.
TEST(NumTextTest, RealTokens) {
  struct {
    const char* token;
    bool valid;
    Extended value;
  } cases[] = {
      {".5", true, 0.5L},
      {"1e2", true, 100.0L},
      {"2.5", true, 2.5L},
      {"-5.0", true, -5.0L},
      {"+1000.0", true, 1000.0L},
      {"7", true, 7.0L},
      {"5.", true, 5.0L},
      {"1E-2", true, 1.0L / 100},
      {"0.1", true, 1.0L / 10},
      {"12.5e+1", true, 125.0L},
      {"-.25E1", true, -2.5L},
      {"0e99999", true, 0.0L},
      {"1e-99999", true, 0.0L},
      {"1.5.2", false, 0},
      {"7,5", false, 0},
      {"12abc", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1e2.5", false, 0},
      {"$1F", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    Extended v = 0;
    EXPECT_EQ(ParseRealToken(c.token, v), c.valid) << '"' << c.token << '"';
    if (c.valid) {
      EXPECT_EQ(v, c.value) << '"' << c.token << '"';
    }
  }
  // A negative zero keeps its sign bit, and an exponent too large even for Extended gives infinity
  // instead of a rejection.
  Extended v = 0;
  ASSERT_TRUE(ParseRealToken("-0", v));
  EXPECT_TRUE(v == 0 && std::signbit(v));
  ASSERT_TRUE(ParseRealToken("1e5000", v));
  EXPECT_TRUE(std::isinf(v));
}

TEST(NumTextTest, RealValueFollowsTheDigitByDigitRule) {
  // Digits accumulate into an integer (exact below 2^64), then one division
  // by an exact power of ten: a single rounding in extended precision.
  struct {
    const char* token;
    Extended value;
  } cases[] = {
      {"3.14159265358979323", 314159265358979323.0L / 1e17L},
      {"0.000000000000000000000000001", 1.0L / 1e27L},
      {"123456789.123456789e-5", 123456789123456789.0L / 1e14L},
      {"1.7976931348623157e308", 17976931348623157.0L * 1e292L},
  };
  for (const auto& c : cases) {
    Extended v = 0;
    ASSERT_TRUE(ParseRealToken(c.token, v)) << c.token;
    EXPECT_EQ(v, c.value) << c.token;
  }
  Extended v;
  // The extended value read for the largest double's literal narrows back to exactly DBL_MAX.
  ASSERT_TRUE(ParseRealToken("1.7976931348623157e308", v));
  EXPECT_EQ((double)v, DBL_MAX);
}

// INT64_MIN must be written in full, though its magnitude has no positive int64.
TEST(NumTextTest, IntegerTexts) {
  struct {
    int64_t v;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {-7, "-7"},
               {INT32_MIN, "-2147483648"},
               {INT64_MAX, "9223372036854775807"},
               {INT64_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) EXPECT_EQ(IntText(c.v), c.text) << c.v;
}

// Rounding works on the stored binary value, not on the literal in the source, and halves go away
// from zero. No exponent form is ever used: 1e20 and −1e22 come out with every integer digit.
TEST(NumTextTest, RealTexts) {
  struct {
    Extended x;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.13"},  // an exact half goes away from zero
      {6.125, 2, "6.13"},
      {-0.125, 2, "-0.13"},
      {-0.004, 2, "-0.00"},  // the sign stays when the digits vanish
      {-0.0, 2, "-0.00"},
      {0.0, 2, "0.00"},
      {99.995, 2, "100.00"},  // stored a little above the half
      {1.005, 2, "1.00"},     // stored a little below the half
      {2.675, 2, "2.67"},
      {9.999, 2, "10.00"},
      {9.96, 1, "10.0"},
      {0.05, 1, "0.1"},
      {0.95, 1, "0.9"},  // 0.9499999999999999555…
      {1010, 2, "1010.00"},
      {1000000.5, 2, "1000000.50"},
      {41.176470588235294, 2, "41.18"},
      {41.176470588235294, 1, "41.2"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.4, 0, "0"},
      {123.456, 3, "123.456"},
      {1e-20, 2, "0.00"},
      {5e-324, 2, "0.00"},
      {15.875, 2, "15.88"},  // scaled into [10, 16): one digit more before the point
      {1234567.891, 1, "1234567.9"},
      {1e15, 2, "1000000000000000.00"},
      {1e20, 1, "100000000000000000000.0"},
      {-1e22, 2, "-10000000000000000000000.00"},
      // An extended value of 69619976111504.894947…: scaled to 18 digits in
      // extended precision it becomes exactly …48949.5, which rounds to the
      // even …48950, so the dropped digit is a 5 and the text rounds up.
      {0xf.d46a7c81643946dp+42L, 2, "69619976111504.90"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealText(c.x, c.decimals), c.text) << (double)c.x << " with " << c.decimals << " decimals";
}

// A string shorter than the width gains spaces on the left. A longer one and any width of zero or
// less leave it as it is, and an empty string becomes width spaces.
TEST(NumTextTest, WidthsRightAlignAndNeverCut) {
  struct {
    std::string s;
    int width;
    const char* padded;
  } cases[] = {{"5", 2, " 5"},          {"123", 2, "123"}, {"-7", 0, "-7"},
               {"a", 3, "  a"},         {"x", -4, "x"},    {RealText(0.5, 2), 8, "    0.50"},
               {RealText(1010, 2), 8, " 1010.00"}, {"", 2, "  "}};
  for (const auto& c : cases) EXPECT_EQ(PadLeft(c.s, c.width), c.padded) << '"' << c.s << "\" width " << c.width;
}

}  // namespace
