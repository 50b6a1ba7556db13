#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "common/errors.h"

namespace {

constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3;
constexpr int kAccessDenied = 5;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  return name.size() >= suffix.size() && EqualIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Every entry of the name's directory that equals it ignoring case, with its
// directory part, in directory order.
std::vector<std::string> Spellings(const std::string& name) {
  std::vector<std::string> found;
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string_view base = std::string_view(name).substr(prefix.size());
  if (base.empty()) return found;
  Dir d(opendir(dir.c_str()));
  if (!d) return found;
  while (dirent* e = readdir(d.get())) {
    if (!IsDotEntry(e->d_name) && EqualIgnoringCase(e->d_name, base)) found.push_back(prefix + e->d_name);
  }
  return found;
}

bool Newer(const struct stat& a, const struct stat& b) {
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

[[noreturn]] void ThrowErrno(int err) { ThrowInOut(InOutCodeFromErrno(err)); }

[[noreturn]] void CloseAndThrow(int fd, int code) {
  ::close(fd);
  ThrowInOut(code);
}

// Opens an existing entry without following a link and without blocking (a
// FIFO would wait for a writer, a device could wait for anything) and keeps it
// only when it is a regular file; the check before the open spares a device
// the open itself, the check after it closes the race with a swapped entry.
int OpenRegular(const std::string& name, int flags, bool oneNameOnly, std::string* resolved) {
  std::string path = ResolveFileName(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) ThrowErrno(errno);
  if (!S_ISREG(st.st_mode)) ThrowInOut(kAccessDenied);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno(errno == ELOOP || errno == ENXIO ? EACCES : errno);
  if (::fstat(fd, &st) != 0) CloseAndThrow(fd, InOutCodeFromErrno(errno));
  if (!S_ISREG(st.st_mode) || (oneNameOnly && st.st_nlink != 1)) CloseAndThrow(fd, kAccessDenied);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (resolved) *resolved = path;
  return fd;
}

}  // namespace

std::string ResolveFileName(const std::string& name) {
  std::string best = name;
  struct stat bestStat;
  bool any = false;
  for (const std::string& spelling : Spellings(name)) {
    struct stat st;
    if (::lstat(spelling.c_str(), &st) != 0) continue;
    // Strictly newer wins, so on a tie the exact spelling, then the earlier entry, stays.
    bool better = !any || Newer(st, bestStat) ||
                  (!Newer(bestStat, st) && spelling == name && best != name);
    if (better) {
      best = spelling;
      bestStat = st;
      any = true;
    }
  }
  return best;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::lstat(ResolveFileName(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void DeleteFile(const std::string& name) {
  std::vector<std::string> spellings = Spellings(name);
  if (spellings.empty()) ThrowInOut(kFileNotFound);
  for (const std::string& spelling : spellings) {
    struct stat st;
    if (::lstat(spelling.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowInOut(kAccessDenied);
  }
  for (const std::string& spelling : spellings)
    if (::unlink(spelling.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno);
}

std::vector<std::string> ListEntriesWithSuffix(const std::string& suffix) {
  std::vector<std::string> names;
  Dir d(opendir("."));
  if (!d) return names;  // an enumeration that fails to start lists nothing
  while (dirent* e = readdir(d.get())) {
    if (!IsDotEntry(e->d_name) && EndsWithIgnoringCase(e->d_name, suffix)) names.push_back(e->d_name);
  }
  return names;
}

int OpenRegularForReading(const std::string& name, std::string* resolved) {
  return OpenRegular(name, O_RDONLY, false, resolved);
}

int OpenRegularForAppending(const std::string& name, std::string* resolved) {
  return OpenRegular(name, O_WRONLY | O_APPEND, true, resolved);
}

int CreateFreshFile(const std::string& name) {
  std::vector<std::string> spellings = Spellings(name);
  // What the examinee's program can leave in the working directory (a link, a
  // pipe, a socket) goes with the old file; a directory or a device is never
  // removed, nor anything but a file in a directory named by a path.
  bool inWorkDir = name.find('/') == std::string::npos;
  for (const std::string& spelling : spellings) {
    struct stat st;
    if (::lstat(spelling.c_str(), &st) != 0) continue;
    bool removable = S_ISREG(st.st_mode) || (inWorkDir && (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)));
    if (!removable) ThrowInOut(kAccessDenied);
  }
  for (const std::string& spelling : spellings)
    if (::unlink(spelling.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno);
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A new file that cannot be created for want of its directory has an
    // invalid name; an entry that came back in between is refused.
    if (errno == ENOENT) ThrowInOut(kInvalidFilename);
    ThrowErrno(errno == EEXIST ? EACCES : errno);
  }
  return fd;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::lstat(ResolveFileName(a).c_str(), &sa) == 0 && ::lstat(ResolveFileName(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    size_t more;
    uint32_t cp;
    if (b < 0x80) { ++i; continue; }
    if (b >= 0xC2 && b <= 0xDF) { more = 1; cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { more = 2; cp = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { more = 3; cp = b & 0x07; }
    else return false;
    if (i + more >= bytes.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

size_t ShownNameLength(std::string_view name) {
  if (!IsUtf8(name)) return name.size();
  size_t chars = 0;
  for (char c : name) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars;
}
