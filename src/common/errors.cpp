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

