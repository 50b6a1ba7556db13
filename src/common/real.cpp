// The floating-point model: faults the original hardware trapped are tested
// on the results, since an infinity or NaN can only come from one of them.

#include "common/real.h"

#include <cmath>

#include "common/errors.h"

double StoreDouble(Extended x) {
  if (std::isnan(x)) ThrowFloatInvalid();
  // The conversion rounds to nearest, ties to even; a value beyond the double
  // range (after that rounding) becomes infinite.
  double d = static_cast<double>(x);
  if (std::isinf(d)) ThrowFloatOverflow();
  return d;
}

Extended FCheck(Extended x) {
  if (std::isnan(x)) ThrowFloatInvalid();
  if (std::isinf(x)) ThrowFloatOverflow();
  return x;
}

Extended FDiv(Extended a, Extended b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) ThrowFloatInvalid();
    ThrowFloatDivByZero();
  }
  return FCheck(a / b);
}

Extended FSqrt(Extended x) {
  if (x < 0 || std::isnan(x)) ThrowFloatInvalid();
  return FCheck(std::sqrt(x));
}

// 2^63 as an extended value: the first value outside the 64-bit range.
static constexpr Extended kTwo63 = 9223372036854775808.0L;

static int64_t ToInt64Checked(Extended r) {
  if (std::isnan(r) || r >= kTwo63 || r < -kTwo63) ThrowFloatInvalid();
  return static_cast<int64_t>(r);
}

int64_t RoundReal(Extended x) {
  // The default rounding mode is to nearest with ties to even.
  return ToInt64Checked(std::nearbyint(x));
}

int64_t TruncReal(Extended x) { return ToInt64Checked(std::trunc(x)); }
