// belvik-cli grade [--tests LIST] [--code CODE] [--limit MS] [--memory MB]
// [--file-limit MB] [--jobs N] [--no-sandbox] --out DIR SUBMISSION...: runs every submission on
// every test, each in a sandbox, and writes the results table, a CSV file and
// a report page into DIR. Exit status 0 when the batch completed, 1 on an
// error of the bench, 2 on a usage error, 130 when stopped (run again to go on).

#include <unistd.h>

#include <cstdio>
#include <set>
#include <thread>

#include "cli/cli.h"
#include "common/numtext.h"
#include "grade/grade.h"
#include "platform/sandbox.h"

namespace {

// Declared ahead so that kGrade can point at it and register before the definition.
int RunGrade(const std::vector<std::string>& given);
const CliCommand kGrade = {
    "grade",
    "[--tests LIST] [--code CODE] [--limit MS] [--memory MB] [--file-limit MB] [--jobs N] [--no-sandbox] --out DIR "
    "SUBMISSION...",
    &RunGrade};
const bool registered = RegisterCommand(kGrade);

// The value is parsed as an int32 and then widened; an absent option keeps the caller's default,
// and text that is not an integer or lies outside low to high is a usage error.
bool TakeNumber(std::vector<std::string>& args, const char* name, int64_t low, int64_t high, int64_t& value) {
  std::string text;
  bool present = false;
  if (!TakeOption(args, name, text, present)) return false;
  if (!present) return true;
  int32_t number = 0;
  if (!TextToInt(text, number) || number < low || number > high) return false;
  value = number;
  return true;
}

// "1,2,3", "2" or "3,1": each test once, in the order given.
bool ParseTests(const std::string& text, std::vector<int>& tests) {
  tests.clear();
  std::set<int> seen;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Each item must be one digit from 1 to 3 not seen before, so "1,,2", "12", "2,2" and an empty
    // text all fail.
    if (item.size() != 1 || item[0] < '1' || item[0] > '3' || !seen.insert(item[0] - '0').second) return false;
    tests.push_back(item[0] - '0');
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

int RunGrade(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  TGradeOptions options;
  // The defaults come from TGradeOptions; the file limit is held in bytes but given in MiB, so a
  // shift by 20 converts, e.g. 64 MiB is 67108864 bytes.
  int64_t limit = options.LimitMs, memory = options.MemoryMiB, fileMiB = options.FileBytes >> 20;
  // hardware_concurrency may report 0, so at least one job is the default.
  int64_t jobs = std::max(1u, std::thread::hardware_concurrency());
  std::string testsText;
  bool testsGiven = false, outGiven = false;
  if (!TakeCodeOption(args) || !TakeOption(args, "--tests", testsText, testsGiven) ||
      !TakeOption(args, "--out", options.Out, outGiven) || !TakeNumber(args, "--limit", 0, 3600000, limit) ||
      !TakeNumber(args, "--memory", 1, 1 << 20, memory) || !TakeNumber(args, "--file-limit", 1, 1 << 20, fileMiB) || !TakeNumber(args, "--jobs", 1, 256, jobs))
    return UsageError(kGrade);
  if (testsGiven && !ParseTests(testsText, options.Tests)) return UsageError(kGrade);
  // --no-sandbox is removed by hand; whatever remains afterwards is taken as submission paths.
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "--no-sandbox") {
      options.Isolated = false;
      args.erase(args.begin() + long(i));
    } else {
      ++i;
    }
  }
  if (!outGiven || options.Out.empty() || args.empty()) return UsageError(kGrade);
  options.LimitMs = int32_t(limit);
  options.MemoryMiB = memory;
  options.FileBytes = fileMiB << 20;
  options.Jobs = int(jobs);
  std::set<std::string> folders;
  for (const std::string& path : args) {
    // Any leftover argument starting with "--" is an unknown option, not a path.
    if (path.size() > 1 && path[0] == '-' && path[1] == '-') return UsageError(kGrade);
    TSubmission submission;
    std::string problem = FindSubmission(path, submission);
    // Two paths whose submissions resolve to the same Folder are refused; the set compares Folder,
    // not the path given.
    if (problem.empty() && !folders.insert(submission.Folder).second)
      problem = "two submissions have the name " + submission.Folder + ": " + path;
    if (!problem.empty()) {
      std::fprintf(stderr, "belvik-cli grade: %s\n", problem.c_str());
      return UsageError(kGrade);
    }
    options.Submissions.push_back(submission);
  }
  options.Supervisor = SupervisorPath();
  // The supervisor must exist and be executable before any run; a missing one is a bench error
  // with status 1, not a usage error.
  if (access(options.Supervisor.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "belvik-cli grade: the supervisor %s is missing; it belongs beside belvik-cli.\n",
                 options.Supervisor.c_str());
    return 1;
  }
  if (options.Isolated) {
    std::string problem = SandboxProblem();
    if (!problem.empty()) {
      std::fprintf(stderr, "belvik-cli grade: %s.\n", problem.c_str());
      return 1;
    }
  }
  // Progress is shown only when standard error is a terminal.
  options.Progress = isatty(2) != 0;
  return GradeBatch(options);
}

}  // namespace
