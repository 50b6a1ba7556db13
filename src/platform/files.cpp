#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/errors.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  return name.size() >= suffix.size() && EqualIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

}  // namespace

std::string ResolveFileName(const std::string& name) {
  struct stat st;
  if (name.empty() || lstat(name.c_str(), &st) == 0) return name;
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  Dir d(opendir(dir.c_str()));
  if (!d) return name;
  while (dirent* e = readdir(d.get())) {
    if (EqualIgnoringCase(e->d_name, base)) return prefix + e->d_name;
  }
  return name;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return stat(ResolveFileName(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void DeleteFile(const std::string& name) {
  std::string resolved = ResolveFileName(name);
  struct stat st;
  if (stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowInOut(5);
  if (unlink(resolved.c_str()) != 0) ThrowInOut(InOutCodeFromErrno(errno));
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
