#pragma once
// Every file of the system is relative to the working directory, so a fuzz
// target works in a fresh temporary directory of its own (under TMPDIR, so a
// long run can use a memory file system), removed at exit.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void EnterFuzzWorkDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "belvik-fuzz-XXXXXX").string();
  static std::filesystem::path dir = mkdtemp(pattern.data());
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}
