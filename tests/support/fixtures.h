#pragma once
// Candidate programs for the tests: small fixtures built beside the tests and
// copied into the test's working directory under the name a test needs.

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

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
