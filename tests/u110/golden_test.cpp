// Golden reference result files: every folder tests/data/<case>/ holds an
// input file VSTUP.IN and the exact reference result file expected from it.
// Each case starts from an all-zero board, as after program start.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/workdir.h"
#include "u110/grid.h"
#include "u110/reference.h"

namespace {

std::vector<std::string> GoldenCases() {
  std::vector<std::string> cases;
  for (const auto& entry : std::filesystem::directory_iterator(BELVIK_TEST_DATA))
    if (std::filesystem::exists(entry.path() / "expected")) cases.push_back(entry.path().filename());
  std::sort(cases.begin(), cases.end());
  return cases;
}

// The first differing line, so a failure names what went wrong.
std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t line = 1, start = 0;
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i] != want[i]) {
      size_t gotEnd = got.find('\n', start), wantEnd = want.find('\n', start);
      return "line " + std::to_string(line) + ": got \"" + got.substr(start, gotEnd - start) + "\" want \"" +
             want.substr(start, wantEnd - start) + "\"";
    }
    if (got[i] == '\n') ++line, start = i + 1;
  }
  return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

class GoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, ReferenceResultFileIsExact) {
  std::filesystem::path data = std::filesystem::path(BELVIK_TEST_DATA) / GetParam();
  ScopedWorkDir dir;
  std::filesystem::copy_file(data / "VSTUP.IN", "VSTUP.IN");
  Board = TGrid{};
  std::string error;
  try {
    RunReference("pp.pp");
  } catch (const std::exception& e) {
    error = e.what();
  }
  std::string want = ReadBytes(data / "expected");
  std::string got = ReadBytes("pp.pp");
  EXPECT_EQ(got == want, true) << FirstDifference(got, want);
  std::string wantError = std::filesystem::exists(data / "error") ? ReadBytes(data / "error") : "";
  while (!wantError.empty() && (wantError.back() == '\n' || wantError.back() == '\r')) wantError.pop_back();
  EXPECT_EQ(error, wantError);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
