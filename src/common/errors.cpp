// Run-time errors: the operator sees the original runtime's message texts,
// and integer arithmetic traps on overflow instead of wrapping.

#include "common/errors.h"

#include <cerrno>
#include <cstdio>

std::string InOutMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "I/O error %d", code);
      return text;
    }
  }
}

int InOutCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    // Any other failure of the device: the general failure code of the
    // original platform, shown as "I/O error 31".
    default: return 31;
  }
}

void ThrowInOut(int code) { throw RunError(InOutMessage(code)); }
void ThrowRangeCheck() { throw RunError("Range check error"); }
void ThrowIntOverflow() { throw RunError("Integer overflow"); }
void ThrowIntDivByZero() { throw RunError("Division by zero"); }
void ThrowFloatInvalid() { throw RunError("Invalid floating point operation"); }
void ThrowFloatDivByZero() { throw RunError("Floating point division by zero"); }
void ThrowFloatOverflow() { throw RunError("Floating point overflow"); }

int32_t AddInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int32_t SubInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int32_t MulInt(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int64_t AddInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int64_t SubInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int64_t MulInt64(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowIntOverflow();
  return r;
}

int32_t ToInt32(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) ThrowRangeCheck();
  return static_cast<int32_t>(v);
}
