#pragma once
// The floating-point model: values are stored in doubles, but every expression
// is evaluated in 80-bit extended precision (64-bit significand) and rounded to
// a double only where a value is stored. Faults that the original hardware
// trapped (invalid operation, division by zero, overflow) are tested explicitly
// at the operations that can raise them, since the compiler gives no reliable
// access to the FPU status flags.

#include <cfloat>
#include <cstdint>

using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit format");

/// Stores an extended value into a double (round to nearest, ties to even);
/// an infinite result is "Floating point overflow", a NaN "Invalid floating point operation".
double StoreDouble(Extended x);

/// Checked extended operations: a ÷ 0 is "Floating point division by zero",
/// 0 ÷ 0 and √(negative) "Invalid floating point operation", an infinite result
/// "Floating point overflow".
Extended FDiv(Extended a, Extended b);
Extended FSqrt(Extended x);
/// Tests a computed value: infinity is an overflow, NaN an invalid operation.
Extended FCheck(Extended x);

/// Real to integer: Round gives the nearest, ties to even; Trunc drops the fraction.
/// Both give 64-bit integers; a value outside the 64-bit range is "Invalid floating point operation".
int64_t RoundReal(Extended x);
int64_t TruncReal(Extended x);
