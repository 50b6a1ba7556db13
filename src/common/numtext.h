#pragma once
// Number texts: the integer and real syntaxes read from files and edit fields,
// and the exact decimal texts written for integers and reals (a half rounds
// away from zero, judged on the value first rounded to 17 decimals or 18-19
// significant digits, as the original runtime did).

#include <cstdint>
#include <string>
#include <string_view>

#include "common/real.h"

/// Parses a whole token as a 32-bit integer: optional sign and decimal digits, or
/// a hexadecimal number after "$", "x", "X", "0x", "0X" (at most 8 significant
/// digits, two's complement). Returns false for any other text.
bool ParseIntToken(std::string_view token, int32_t& value);

/// An edit field's text as an integer: leading spaces skipped, then the whole rest
/// must be an integer token. Returns false when it is not.
bool TextToInt(std::string_view text, int32_t& value);

/// Parses a whole token as a real by the digit-by-digit rule, in extended precision.
/// Returns false for invalid syntax; the value may be infinite when it overflows.
bool ParseRealToken(std::string_view token, Extended& value);

/// Decimal text of an integer: "-" for negatives, no "+", no leading zeros.
std::string IntText(int64_t v);

/// Fixed-point text of x with d decimals (d >= 0).
std::string RealText(Extended x, int decimals);

/// Right-aligns s in a field of the given width; a width never cuts.
std::string PadLeft(std::string_view s, int width);
