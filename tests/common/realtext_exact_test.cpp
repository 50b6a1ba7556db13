// Real texts checked against an exact model computed with integer arithmetic
// only. The written digits come from a scaling done in extended precision:
// m := m / 10^t, then n := m × 10^17 rounded to an integer, every step rounded
// to a 64-bit significand. The model performs each of those roundings exactly
// (powers of ten taken as the nearest extended value), so it must agree with
// RealText on every value. Alongside, the plain decimal rule (the exact value
// rounded to 17 decimals or 18-19 significant digits, then a half away from
// zero) is evaluated where 128 bits hold it, and its agreement is reported:
// the two differ only where the extended roundings move a digit that is kept.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/numtext.h"

namespace {

using u128 = unsigned __int128;

int BitLength(u128 v) {
  uint64_t hi = uint64_t(v >> 64), lo = uint64_t(v);
  if (hi) return 128 - __builtin_clzll(hi);
  return lo ? 64 - __builtin_clzll(lo) : 0;
}

// An extended value n × 2^e with the top bit of n set, or n = 0.
struct Ext {
  uint64_t n;
  int e;
};

// Rounds v × 2^e to 64 significant bits, ties to even. `sticky` says that the
// true value lies a little above v × 2^e (less than one unit of v's last bit);
// it is only used when v has more than 64 bits.
Ext Round64(u128 v, int e, bool sticky) {
  if (v == 0) return {0, 0};
  int bits = BitLength(v);
  if (bits <= 64) {
    int s = 64 - bits;
    return {uint64_t(v) << s, e - s};
  }
  int s = bits - 64;
  u128 rem = v & ((u128(1) << s) - 1), half = u128(1) << (s - 1);
  uint64_t n = uint64_t(v >> s);
  bool up = rem > half || (rem == half && (sticky || (n & 1)));
  if (up && ++n == 0) {
    n = uint64_t(1) << 63;
    ++s;
  }
  return {n, e + s};
}

// a / b rounded to 64 bits; both normalized and non-zero.
Ext Div(Ext a, Ext b) {
  u128 num = u128(a.n) << 64;
  u128 q = num / b.n, r = num % b.n;  // q lies in (2^63, 2^65)
  bool bit = 2 * r >= b.n;            // one more quotient bit for the rounding
  u128 r2 = 2 * r - (bit ? b.n : 0);
  return Round64((q << 1) | bit, a.e - b.e - 65, r2 != 0);
}

// Rounds v to an integer, ties to even (the value is below 2^64).
uint64_t RoundToInteger(Ext v) {
  if (v.n == 0) return 0;
  if (v.e >= 0) return v.n << v.e;
  int s = -v.e;
  if (s > 64) return 0;  // below one half
  u128 n = v.n, q = n >> s, rem = n & ((u128(1) << s) - 1), half = u128(1) << (s - 1);
  if (rem > half || (rem == half && (q & 1))) ++q;
  return uint64_t(q);
}

// 10^t as the nearest extended value, from 10^t held exactly in 32-bit limbs.
std::vector<Ext> PowersOfTen(int maxT) {
  std::vector<Ext> table;
  std::vector<uint32_t> limbs{1};
  for (int t = 0; t <= maxT; ++t) {
    if (t > 0) {
      uint64_t carry = 0;
      for (uint32_t& l : limbs) {
        uint64_t v = uint64_t(l) * 10 + carry;
        l = uint32_t(v);
        carry = v >> 32;
      }
      if (carry) limbs.push_back(uint32_t(carry));
    }
    // Top (up to) 128 bits, with the rest folded into the sticky flag.
    int len = int(limbs.size());
    u128 top = 0;
    int take = std::min(len, 4);
    for (int i = len - 1; i >= len - take; --i) top = (top << 32) | limbs[i];
    bool sticky = false;
    for (int i = 0; i < len - take; ++i) sticky |= limbs[i] != 0;
    table.push_back(Round64(top, 32 * (len - take), sticky));
  }
  return table;
}

const std::vector<Ext>& Pow10() {
  static const std::vector<Ext> table = PowersOfTen(400);
  return table;
}

uint64_t Pow10Int(int t) {
  uint64_t p = 1;
  while (t-- > 0) p *= 10;
  return p;
}

// The exact extended value of x as n × 2^e (|x|).
Ext Decompose(Extended x) {
  x = std::fabs(x);
  if (x == 0) return {0, 0};
  int ex;
  Extended fr = std::frexp(x, &ex);  // in [0.5, 1): scaling by 2^64 is exact
  return {uint64_t(std::ldexp(fr, 64)), ex - 64};
}

// The scaling of the rule: the decimal exponent k and the 19-digit integer n.
struct Scaled {
  uint64_t n;
  int k;
};

Scaled Scale(Ext m) {
  int k = 0;
  const Ext ten{uint64_t(0xA) << 60, -60};
  bool atLeastTen = m.n != 0 && (m.e > ten.e || (m.e == ten.e && m.n >= ten.n));
  if (atLeastTen) {
    for (;;) {
      int t = ((m.e + 63) * 19728) >> 16;
      if (t == 0) break;
      m = Div(m, Pow10()[t]);
      k += t;
    }
  }
  return {RoundToInteger(Round64(u128(m.n) * Pow10Int(17), m.e, false)), k};
}

// The text from n (the value × 10^(17-k)): keeps k + 1 + d digits, a dropped
// part of a half or more rounding up.
std::string TextOf(bool negative, Scaled s, int d) {
  int p = s.k + 1 + d;
  std::string digits;
  if (p >= 18) {
    digits = std::to_string(s.n) + std::string(size_t(p - 18), '0');
  } else {
    uint64_t unit = Pow10Int(18 - p), q = s.n / unit;
    if (s.n % unit >= unit / 2) ++q;
    digits = std::to_string(q);
  }
  if (digits.size() < size_t(d) + 1) digits.insert(0, size_t(d) + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - size_t(d));
  if (d > 0) text += "." + digits.substr(digits.size() - size_t(d));
  return text;
}

// The plain decimal rule: the exact value × 10^(17-k) rounded to an integer
// (ties to even). False where 128 bits do not hold the computation.
bool ExactScaled(Ext x, int k, uint64_t& n) {
  if (x.n == 0) {
    n = 0;
    return true;
  }
  if (k <= 17) {
    u128 v = u128(x.n) * Pow10Int(17 - k);
    if (x.e >= 0) {
      n = uint64_t(v << x.e);
      return true;
    }
    int s = -x.e;
    if (s >= 128) {
      n = 0;
      return true;
    }
    u128 q = v >> s, rem = v & ((u128(1) << s) - 1), half = u128(1) << (s - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
    n = uint64_t(q);
    return true;
  }
  if (x.e < 0 || x.e > 63 || k - 17 > 38) return false;
  u128 v = u128(x.n) << x.e, den = 1;
  for (int i = 0; i < k - 17; ++i) den *= 10;
  u128 q = v / den, rem = v % den;
  if (rem > den - rem || (rem == den - rem && (q & 1))) ++q;
  n = uint64_t(q);
  return true;
}

// Values of many kinds: wide and extreme magnitudes, decimal halves just
// above and below, exact binary fractions, full 64-bit extended significands.
std::vector<Extended> Values(size_t count) {
  std::mt19937_64 rng(20240521);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Extended> v = {0.0,   -0.0,  0.125, -0.125, -0.004,    99.995,   1.005,    2.675,
                             9.999, 0.05,  0.95,  1e15,   1e16,      1e17,     1e18,     1e19,
                             1e22,  DBL_MAX, DBL_MIN, 5e-324, 1000000.5, 41.176470588235294};
  while (v.size() < count) {
    Extended x = 0;
    switch (v.size() % 5) {
      case 0: {  // a double with a random significand, 1e-12 to 1e24
        x = std::ldexp((Extended)(rng() >> 11), uniform(-40, 80) - 53);
        break;
      }
      case 1: {  // a decimal half in the text, as the nearest double or a neighbour
        std::string text = std::to_string(rng() % Pow10Int(uniform(0, 15))) + ".";
        int fraction = uniform(0, 2);
        for (int i = 0; i < fraction; ++i) text += char('0' + uniform(0, 9));
        text += '5';
        double d = std::strtod(text.c_str(), nullptr);
        int step = uniform(-1, 1);
        if (step) d = std::nextafter(d, step * HUGE_VAL);
        x = d;
        break;
      }
      case 2: {  // an exact binary fraction
        x = std::ldexp((Extended)(rng() >> uniform(11, 62)), -uniform(1, 12));
        break;
      }
      case 3: {  // any finite double, denormals included
        uint64_t bits = rng() & ~(uint64_t(0x7FF) << 52);
        bits |= uint64_t(uniform(0, 2046)) << 52;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        x = d;
        break;
      }
      case 4: {  // an extended value with all 64 significand bits, 1e-12 to 1e24
        x = std::ldexp((Extended)(rng() | (uint64_t(1) << 63)), uniform(-40, 80) - 64);
        break;
      }
    }
    if (rng() & 1) x = -x;
    v.push_back(x);
  }
  return v;
}

TEST(RealTextExactTest, AgreesWithTheExactModelOfTheScaling) {
  const std::vector<Extended> values = Values(100000);
  size_t compared = 0, mismatches = 0;
  // The plain rule, split by whether fewer than 18 digits are kept.
  size_t plainComparable[2] = {0, 0}, plainAgree[2] = {0, 0};
  for (Extended x : values) {
    Ext m = Decompose(x);
    Scaled s = Scale(m);
    uint64_t plainN = 0;
    bool plain = ExactScaled(m, s.k, plainN);
    for (int d : {1, 2}) {
      ++compared;
      std::string expected = TextOf(std::signbit(x), s, d);
      std::string actual = RealText(x, d);
      if (actual != expected && ++mismatches <= 10) {
        ADD_FAILURE() << "RealText(" << std::hexfloat << (long double)x << ", " << d << ") = " << actual
                      << ", model " << expected;
      }
      if (plain) {
        int allKept = s.k + 1 + d >= 18;
        ++plainComparable[allKept];
        plainAgree[allKept] += TextOf(std::signbit(x), {plainN, s.k}, d) == actual;
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
  std::printf("[ realtext ] %zu texts (%zu values, 1 and 2 decimals): %zu agree with the exact model; "
              "the plain decimal rule agrees on %zu of %zu with fewer than 18 digits kept, "
              "on %zu of %zu with all digits kept\n",
              compared, values.size(), compared - mismatches, plainAgree[0], plainComparable[0], plainAgree[1],
              plainComparable[1]);
  RecordProperty("texts", int(compared));
  RecordProperty("agree", int(compared - mismatches));
}

}  // namespace
