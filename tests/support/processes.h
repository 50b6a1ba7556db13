#pragma once
// Looking for processes a test's program may have left: by a name no other
// test uses at the same time, since tests run side by side.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

/// base followed by this test process's id: at most 15 characters (the length
/// of a process name) for a base of up to 10.
inline std::string Unique(const std::string& base) { return base + std::to_string(getpid() % 100000); }

/// True when a process of that name runs anywhere on the machine.
inline bool ProcessNamed(const std::string& name) {
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("/proc")) {
    std::string comm;
    std::ifstream(e.path() / "comm") >> comm;
    if (comm == name) return true;
  }
  return false;
}
