// Number texts as the original runtime read and wrote them. Reals are read
// digit by digit in extended precision and written through a fixed 19-digit
// scaling, so the exact rounding of every step matters: the powers of ten are
// the extended values nearest to the true powers.

#include "common/numtext.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Largest power of ten below the extended range (10^4932 overflows).
constexpr int kMaxPow10 = 4931;

// 10^t rounded to nearest extended value (ties to even), for 0 <= t <= 4931.
// Built from 5^t held exactly as a big integer; 10^t = 5^t * 2^t. The table
// grows only as far as the largest power asked for so far: a run that writes
// ordinary numbers needs a few dozen, and a program start should not pay for
// all 4932 of them. Guarded, as any thread may format a number.
struct TPow10Table {
  std::mutex Lock;
  std::vector<Extended> Values;
  std::vector<uint32_t> Five{1};  // 5^(Values.size() - 1), little-endian 32-bit limbs
};

// Appends 10^i for the next i.
void GrowPow10(TPow10Table& table) {
  std::vector<uint32_t>& five = table.Five;
  const int i = int(table.Values.size());
  if (i > 0) {
    uint64_t carry = 0;
    for (uint32_t& limb : five) {
      uint64_t v = uint64_t(limb) * 5 + carry;
      limb = uint32_t(v);
      carry = v >> 32;
    }
    if (carry) five.push_back(uint32_t(carry));
  }
  // Bit length and the top 64 bits, rounded with guard and sticky bits.
  size_t top = five.size() - 1;
  int bits = int(top) * 32 + (32 - __builtin_clz(five[top]));
  auto bit = [&](int b) { return (five[b / 32] >> (b % 32)) & 1u; };
  uint64_t mant = 0;
  int shift = bits > 64 ? bits - 64 : 0;
  for (int b = bits - 1; b >= shift; --b) mant = (mant << 1) | bit(b);
  if (shift > 0) {
    bool guard = bit(shift - 1);
    bool sticky = false;
    for (int b = 0; b < shift - 1 && !sticky; ++b) sticky = bit(b);
    if (guard && (sticky || (mant & 1))) {
      ++mant;
      if (mant == 0) {  // carried out of 64 bits
        mant = uint64_t(1) << 63;
        ++shift;
      }
    }
  }
  table.Values.push_back(std::ldexp(static_cast<Extended>(mant), shift + i));
}

// 10^t for t >= 0 in extended precision; infinite beyond the range.
Extended Pow10(int t) {
  if (t > kMaxPow10) return HUGE_VALL;
  static TPow10Table table;
  std::lock_guard<std::mutex> guard(table.Lock);
  while (int(table.Values.size()) <= t) GrowPow10(table);
  return table.Values[size_t(t)];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  uint32_t v = 0;
  int significant = 0;
  for (char c : digits) {
    int h = HexValue(c);
    if (h < 0) return false;
    if (v != 0 || h != 0) ++significant;
    if (significant > 8) return false;
    v = (v << 4) | uint32_t(h);
  }
  value = static_cast<int32_t>(v);  // 8 digits give the two's complement value
  return true;
}

}  // namespace

bool ParseIntToken(std::string_view token, int32_t& value) {
  if (token.empty()) return false;
  if (token[0] == '$' || token[0] == 'x' || token[0] == 'X') return ParseHex(token.substr(1), value);
  if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
    return ParseHex(token.substr(2), value);
  bool negative = false;
  size_t i = 0;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) return false;
  int64_t v = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return false;
    v = v * 10 + (token[i] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TextToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return ParseIntToken(text.substr(i), value);
}

bool ParseRealToken(std::string_view token, Extended& value) {
  size_t i = 0, n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  Extended v = 0;
  int digits = 0;
  long fraction = 0;  // digits after the point
  for (; i < n && IsDigit(token[i]); ++i, ++digits) v = v * 10 + (token[i] - '0');
  if (i < n && token[i] == '.') {
    for (++i; i < n && IsDigit(token[i]); ++i, ++digits, ++fraction) v = v * 10 + (token[i] - '0');
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (i < n && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) expNegative = token[i++] == '-';
    if (i == n) return false;
    for (; i < n; ++i) {
      if (!IsDigit(token[i])) return false;
      // Beyond this every nonzero value overflows or vanishes anyway.
      if (exponent < 100000) exponent = exponent * 10 + (token[i] - '0');
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;
  long f = fraction - exponent;
  // A zero stays zero whatever the exponent (0 × ∞ would be NaN).
  if (v != 0) {
    if (f > 0) v = v / Pow10(int(std::min(f, 100000L)));
    else if (f < 0) v = v * Pow10(int(std::min(-f, 100000L)));
  }
  value = negative ? -v : v;
  return true;
}

std::string IntText(int64_t v) { return std::to_string(v); }

std::string RealText(Extended x, int decimals) {
  int d = decimals < 0 ? 0 : decimals;
  if (std::isnan(x)) return "Nan";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "+Inf";
  std::string text = std::signbit(x) ? "-" : "";

  // Scale m into [1, 16) by powers of ten estimated from the binary exponent
  // (19728 / 65536 is just below log10(2), so m never drops below 1).
  Extended m = std::fabs(x);
  int k = 0;
  if (m >= 10) {
    for (;;) {
      int e = std::ilogb(m);
      int t = (e * 19728) >> 16;
      if (t == 0) break;
      m = m / Pow10(t);
      k += t;
    }
  }

  // 19 digit characters c0 … c18 of n = m × 10^17 (n < 2 × 10^18, so c0 is 0 or 1).
  Extended scaled = m * 1e17L;
  uint64_t n = static_cast<uint64_t>(std::nearbyint(scaled));
  char c[19];
  for (int i = 18; i >= 0; --i) {
    c[i] = char('0' + n % 10);
    n /= 10;
  }

  // Kept digits c0 … cp, rounded on c(p+1) with a half going up.
  int p = k + 1 + d;
  std::string kept;
  if (p >= 18) {
    kept.assign(c, 19);
    kept.append(size_t(p - 18), '0');
  } else {
    kept.assign(c, size_t(p) + 1);
    if (c[p + 1] >= '5') {
      for (int i = p; i >= 0; --i) {
        if (kept[i] == '9') {
          kept[i] = '0';
        } else {
          ++kept[i];
          break;
        }
      }
    }
  }
  if (kept[0] != '0') text += kept[0];
  text.append(kept, 1, size_t(k) + 1);
  if (d > 0) {
    text += '.';
    text.append(kept, size_t(k) + 2, size_t(d));
  }
  return text;
}

std::string PadLeft(std::string_view s, int width) {
  std::string out;
  if (width > int(s.size())) out.assign(size_t(width) - s.size(), ' ');
  out += s;
  return out;
}
