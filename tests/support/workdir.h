#pragma once
// A fresh temporary working directory for one test: every file name of the
// system is relative to the working directory, so each test gets its own.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ScopedWorkDir {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path path;

  ScopedWorkDir() {
    char pattern[] = "/tmp/belvik-test-XXXXXX";
    path = mkdtemp(pattern);
    std::filesystem::current_path(path);
  }
  ~ScopedWorkDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
