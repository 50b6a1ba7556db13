#pragma once
// Candidate programs for the tests: small fixtures built beside the tests and
// copied into the test's working directory under the name a test needs.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void InstallFixture(const std::string& fixture, const std::string& name) {
  std::filesystem::copy_file(std::filesystem::path(BELVIK_FIXTURES) / fixture, name,
                             std::filesystem::copy_options::overwrite_existing);
}

/// A process id that a fixture wrote to a file ("group.pid", "child.pid"); 0 when absent.
inline long ReadPid(const std::string& file) {
  long pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

/// True when no process of the group is left, not even a zombie.
inline bool GroupIsGone(long pgid) { return kill(-pid_t(pgid), 0) != 0 && errno == ESRCH; }

/// True when /proc has no entry for the process: it ended and was reaped (no zombie).
inline bool ProcessIsGone(long pid) {
  return pid > 0 && !std::filesystem::exists("/proc/" + std::to_string(pid));
}

/// The processes whose parent is this test process, zombies included, from /proc.
inline std::vector<long> ChildrenOfThisTest() {
  std::vector<long> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string stat;
    std::getline(std::ifstream(entry.path() / "stat"), stat);
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == long(getpid()))
      children.push_back(std::stol(entry.path().filename().string()));
  }
  return children;
}
