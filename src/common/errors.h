#pragma once
// Run-time errors. Every failure of a command (a file operation, an integer
// overflow, a range violation, a floating-point fault) is thrown as a RunError
// carrying the exact message the operator sees; the command boundary (click
// handler, command-line front) catches it and adds the full stop.

#include <cstdint>
#include <stdexcept>
#include <string>

struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Message of an input/output error code: 2 "File not found", 3 "Invalid filename",
/// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of file",
/// 101 "Disk full", 106 "Invalid numeric input", otherwise "I/O error %d".
std::string InOutMessage(int code);

/// Maps an errno value of a failed file operation to an input/output error code.
int InOutCodeFromErrno(int err);

[[noreturn]] void ThrowInOut(int code);
[[noreturn]] void ThrowRangeCheck();        // "Range check error"
[[noreturn]] void ThrowIntOverflow();       // "Integer overflow"
[[noreturn]] void ThrowIntDivByZero();      // "Division by zero"
[[noreturn]] void ThrowFloatInvalid();      // "Invalid floating point operation"
[[noreturn]] void ThrowFloatDivByZero();    // "Floating point division by zero"
[[noreturn]] void ThrowFloatOverflow();     // "Floating point overflow"

// Overflow-trapping integer arithmetic: 32-bit by default, 64-bit where a task
// says so. Inline, as the counting loops of the tasks and the scoring run
// through them at every step.
inline int32_t AddInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}
inline int32_t SubInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}
inline int32_t MulInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}
inline int64_t AddInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}
inline int64_t SubInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}
inline int64_t MulInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

/// Narrowing assignment with the range test: outside int32 is "Range check error".
inline int32_t ToInt32(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) ThrowRangeCheck();
  return static_cast<int32_t>(v);
}
