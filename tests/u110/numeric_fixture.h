#pragma once
// Runs reference task steps on a given input text in a fresh working directory
// of its own (file names are relative to it), and hands back the bytes they
// wrote and the message of the run-time error that stopped them, if any.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/textfile.h"
#include "u110/reference.h"

struct TaskRun {
  std::string output;  // the result file's bytes, CR LF line ends included
  std::string error;   // empty when the steps ran to their end
};

/// Splits text at CR LF; a last line without its line end is kept as it is.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

/// Joins lines, each followed by CR LF, the way the result file holds them.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class NumericTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "numeric-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  /// Writes input as "VSTUP.IN", runs step on the open files and collects what it wrote.
  TaskRun Run(const std::string& input, const std::function<void()>& step) {
    std::ofstream("VSTUP.IN", std::ios::binary) << input;
    TaskRun run;
    try {
      OpenWrite(ResultFile, "pp.pp");
      OpenRead(InputFile, "VSTUP.IN");
      step();
    } catch (const RunError& e) {
      run.error = e.what();
    }
    // A step that failed leaves both files open, as a failed run does.
    if (ResultFile.mode != TextFile::Mode::Closed) Close(ResultFile);
    if (InputFile.mode != TextFile::Mode::Closed) Close(InputFile);
    std::ifstream in("pp.pp", std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};
