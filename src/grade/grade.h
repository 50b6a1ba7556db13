#pragma once
// Grading a class: every submission on every chosen test, each run in a fresh
// scratch folder of its own holding only the input file and the program, up to
// a number of runs at a time. A finished run's "Kraj.out" is evaluated by the
// same code as the evaluate command, one run at a time in this process, so the
// rows are the window's rows. The results are rebuilt from the runs' records,
// so a stopped batch started again continues with the runs not yet done.

#include <cstdint>
#include <string>
#include <vector>

#include "grade/submissions.h"

struct TGradeOptions {
  std::vector<int> Tests{1, 2, 3};  // test numbers 1..3 of the current group
  int32_t LimitMs = 1000;
  int64_t MemoryMiB = 256;
  int64_t FileBytes = 64 << 20;
  int Jobs = 1;
  std::string Out;                  // the results folder
  std::vector<TSubmission> Submissions;
  bool Isolated = true;             // false: --no-sandbox
  std::string Supervisor;           // the supervisor program
  bool Progress = false;            // a progress line on standard error
};

/// Exit status of a batch: 0 when every run is done, 130 when it was stopped
/// (SIGINT or SIGTERM) with the results covering what finished. An error of the
/// bench itself is thrown as RunError.
int GradeBatch(const TGradeOptions& options);

/// The folder of a submission's run on a test under the results folder.
std::string RunFolder(const TGradeOptions& options, const TSubmission& submission, int test);
