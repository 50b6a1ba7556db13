// Text files on a POSIX descriptor with a fixed buffer of our own, so a file
// of any size is read and written in bounded memory and every byte (CR, LF,
// Ctrl-Z) is seen exactly as it stands in the file.

#include "common/textfile.h"

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/errors.h"
#include "common/numtext.h"
#include "platform/files.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int kCtrlZ = 26;
constexpr size_t kIntTokenMax = 32;
constexpr size_t kRealTokenMax = 64;

// Codes of the original runtime for a file used in the wrong mode.
constexpr int kNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;

[[noreturn]] void ThrowErrno() { ThrowInOut(InOutCodeFromErrno(errno)); }

void CheckInput(const TextFile& f) {
  if (f.mode == TextFile::Mode::Closed) ThrowInOut(kNotOpen);
  if (f.mode != TextFile::Mode::Reading) ThrowInOut(kNotOpenForInput);
}

void CheckOutput(const TextFile& f) {
  if (f.mode == TextFile::Mode::Closed) ThrowInOut(kNotOpen);
  if (f.mode != TextFile::Mode::Writing) ThrowInOut(kNotOpenForOutput);
}

// Makes at least `need` unread bytes available, unless the file ends first.
// Returns the number of unread bytes.
size_t Fill(TextFile& f, size_t need) {
  while (f.len - f.pos < need && !f.atEnd) {
    if (f.pos > 0) {
      std::memmove(f.buffer.data(), f.buffer.data() + f.pos, f.len - f.pos);
      f.len -= f.pos;
      f.pos = 0;
    }
    ssize_t got = ::read(f.fd, f.buffer.data() + f.len, f.buffer.size() - f.len);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    if (got == 0) f.atEnd = true;
    f.len += size_t(got);
  }
  return f.len - f.pos;
}

// The next byte (0..255), or -1 at the physical end of the file.
int Peek(TextFile& f) {
  if (f.pos == f.len && Fill(f, 1) == 0) return -1;
  return static_cast<unsigned char>(f.buffer[f.pos]);
}

// Writes out the pending output; returns 0 or the errno of a failed write.
int WritePending(TextFile& f) {
  size_t done = 0;
  int err = 0;
  while (done < f.len) {
    ssize_t put = ::write(f.fd, f.buffer.data() + done, f.len - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += size_t(put);
  }
  f.len = 0;
  return err;
}

// Releases the descriptor and resets the record; returns the first errno.
int Release(TextFile& f) {
  int err = f.mode == TextFile::Mode::Writing ? WritePending(f) : 0;
  if (::close(f.fd) != 0 && err == 0) err = errno;
  f.fd = -1;
  f.mode = TextFile::Mode::Closed;
  f.pos = f.len = 0;
  f.atEnd = false;
  std::vector<char>().swap(f.buffer);
  return err;
}

// The descriptor comes from the platform's safe opening (platform/files.h):
// only a regular file, never through a link, never blocking.
void Attach(TextFile& f, int fd, std::string name, TextFile::Mode mode) {
  f.name = std::move(name);
  f.fd = fd;
  f.mode = mode;
  f.buffer.assign(kBufferSize, 0);
  f.pos = f.len = 0;
  f.atEnd = false;
}

// Skips bytes <= 32 and collects the following token of at most maxLen bytes;
// false at the end of the file (physical, or a Ctrl-Z).
bool ReadToken(TextFile& f, size_t maxLen, std::string& token) {
  CheckInput(f);
  int c;
  while ((c = Peek(f)) >= 0 && c != kCtrlZ && c <= 32) ++f.pos;
  if (c < 0 || c == kCtrlZ) return false;
  token.clear();
  while (token.size() < maxLen && (c = Peek(f)) > 32) {
    token += char(c);
    ++f.pos;
  }
  return true;
}

void Put(TextFile& f, const char* data, size_t n) {
  while (n > 0) {
    if (f.len == f.buffer.size()) {
      if (int err = WritePending(f)) ThrowInOut(InOutCodeFromErrno(err));
    }
    size_t chunk = std::min(n, f.buffer.size() - f.len);
    std::memcpy(f.buffer.data() + f.len, data, chunk);
    f.len += chunk;
    data += chunk;
    n -= chunk;
  }
}

void PutBlanks(TextFile& f, long count) {
  static const char blanks[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    size_t chunk = std::min<size_t>(size_t(count), sizeof blanks);
    Put(f, blanks, chunk);
    count -= long(chunk);
  }
}

}  // namespace

TextFile::~TextFile() {
  if (mode != Mode::Closed) Release(*this);
}

void OpenRead(TextFile& f, const std::string& name) {
  if (f.mode != TextFile::Mode::Closed) Close(f);
  std::string resolved;
  int fd = OpenRegularForReading(name, &resolved);
  Attach(f, fd, resolved, TextFile::Mode::Reading);
}

void OpenWrite(TextFile& f, const std::string& name) {
  if (f.mode != TextFile::Mode::Closed) Close(f);
  int fd = CreateFreshFile(name);
  Attach(f, fd, name, TextFile::Mode::Writing);
}

void OpenAppend(TextFile& f, const std::string& name) {
  if (f.mode != TextFile::Mode::Closed) Close(f);
  std::string resolved;
  int fd = OpenRegularForAppending(name, &resolved);
  Attach(f, fd, resolved, TextFile::Mode::Writing);
}

void Close(TextFile& f) {
  if (f.mode == TextFile::Mode::Closed) ThrowInOut(kNotOpen);
  if (int err = Release(f)) ThrowInOut(InOutCodeFromErrno(err));
}

bool Eof(TextFile& f) {
  CheckInput(f);
  int c = Peek(f);
  return c < 0 || c == kCtrlZ;
}

int32_t ReadInt(TextFile& f) {
  std::string token;
  if (!ReadToken(f, kIntTokenMax, token)) return 0;
  int32_t value;
  if (!ParseIntToken(token, value)) ThrowInOut(106);
  return value;
}

double ReadReal(TextFile& f) {
  std::string token;
  if (!ReadToken(f, kRealTokenMax, token)) return 0.0;
  Extended value;
  if (!ParseRealToken(token, value)) ThrowInOut(106);
  return StoreDouble(value);
}

std::string ReadString(TextFile& f, int maxLen) {
  CheckInput(f);
  std::string s;
  while (int(s.size()) < maxLen) {
    int c = Peek(f);
    if (c < 0 || c == '\n') break;
    if (c == '\r') {
      // CR LF ends the line; a lone CR is dropped.
      if (Fill(f, 2) >= 2 && f.buffer[f.pos + 1] == '\n') break;
      ++f.pos;
      continue;
    }
    // Copy the run of ordinary bytes at once.
    size_t start = f.pos;
    size_t end = std::min(f.len, start + (size_t(maxLen) - s.size()));
    size_t i = start;
    while (i < end && f.buffer[i] != '\n' && f.buffer[i] != '\r') ++i;
    s.append(f.buffer.data() + start, i - start);
    f.pos = i;
  }
  return s;
}

void ReadLn(TextFile& f) {
  CheckInput(f);
  for (;;) {
    int c = Peek(f);
    if (c < 0 || c == kCtrlZ) return;
    // Look for the line end (or a Ctrl-Z) in what is buffered.
    const char* begin = f.buffer.data() + f.pos;
    size_t avail = f.len - f.pos;
    const void* lf = std::memchr(begin, '\n', avail);
    const void* eof = std::memchr(begin, kCtrlZ, lf ? size_t(static_cast<const char*>(lf) - begin) : avail);
    if (eof) {
      f.pos += size_t(static_cast<const char*>(eof) - begin);
      return;
    }
    if (lf) {
      f.pos += size_t(static_cast<const char*>(lf) - begin) + 1;
      return;
    }
    f.pos = f.len;
  }
}

namespace {

// The place of the first byte of code 26 or less in [from, end), or end. LF,
// CR and Ctrl-Z all lie there, and in lines of text little else does. Sixteen
// bytes at a time where the processor has the vector instructions, then eight:
// a byte below 27 sets the top bit of its lane (a borrow can only mark lanes
// above the first such byte).
const char* FirstLowByte(const char* from, const char* end) {
  static_assert(std::endian::native == std::endian::little, "the lanes are read lowest byte first");
#ifdef __SSE2__
  const __m128i limit = _mm_set1_epi8(26);
  for (; end - from >= 16; from += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    if (int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes)))
      return from + std::countr_zero(unsigned(low));
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  for (; end - from >= 8; from += 8) {
    uint64_t word;
    std::memcpy(&word, from, 8);
    if (uint64_t low = (word - kOnes * 27) & ~word & kTops) return from + std::countr_zero(low) / 8;
  }
  while (from < end && static_cast<unsigned char>(*from) > 26) ++from;
  return from;
}

}  // namespace

std::string_view ReadStringLn(TextFile& f, int maxLen, std::string& spare) {
  CheckInput(f);
  // The usual line lies whole in the buffer and ends at its first byte below
  // 27, an LF or the CR of a CR LF: then it is its first maxLen bytes. Any
  // other line (a lone CR, a Ctrl-Z, a control byte inside) takes the general way.
  const char* begin = f.buffer.data() + f.pos;
  const char* end = f.buffer.data() + f.len;
  const char* stop = FirstLowByte(begin, end);
  size_t content = size_t(stop - begin);
  size_t skip = stop < end && *stop == '\n' ? 1 : stop + 1 < end && stop[0] == '\r' && stop[1] == '\n' ? 2 : 0;
  if (skip > 0 && maxLen >= 0) {
    f.pos += content + skip;
    return {begin, std::min(content, size_t(maxLen))};
  }
  spare = ReadString(f, maxLen);
  ReadLn(f);
  return spare;
}

void WriteStr(TextFile& f, std::string_view s, int width) {
  CheckOutput(f);
  PutBlanks(f, long(width) - long(s.size()));
  Put(f, s.data(), s.size());
}

void WriteChar(TextFile& f, char c, int width) {
  CheckOutput(f);
  PutBlanks(f, long(width) - 1);
  Put(f, &c, 1);
}

void WriteInt(TextFile& f, int64_t v, int width) { WriteStr(f, IntText(v), width); }

void WriteReal(TextFile& f, Extended x, int width, int decimals) {
  WriteStr(f, RealText(x, decimals), width);
}

void WriteLn(TextFile& f) {
  CheckOutput(f);
  Put(f, "\r\n", 2);
}
