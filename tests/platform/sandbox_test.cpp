// One contained run at a time, through the supervisor, with and without
// bubblewrap: the outcome and the facts of each way a program can end, and
// that nothing the program started is left when the run is over.

#include "platform/sandbox.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "support/fixtures.h"
#include "support/processes.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;


struct SandboxRun : testing::TestWithParam<bool> {
  void SetUp() override {
    if (GetParam()) {
      std::string problem = SandboxProblem();
      if (!problem.empty()) GTEST_SKIP() << problem;
    }
  }

  // Runs a fixture, installed under `name`, in a fresh folder of the test's directory.
  TRunFacts Run(const std::string& fixture, const std::string& name, TSandboxLimits limits = {}) {
    fs::create_directory("box");
    fs::copy_file(fs::path(BELVIK_FIXTURES) / fixture, "box/" + name, fs::copy_options::overwrite_existing);
    TSandboxJob job;
    job.Folder = fs::absolute("box").string();
    job.Program = name;
    job.OutputFile = fs::absolute("out.txt").string();
    job.ErrorFile = fs::absolute("err.txt").string();
    job.Limits = limits;
    job.Isolated = GetParam();
    TSandboxRun run = StartSandboxed(job, BELVIK_SUPERVISE);
    return FinishSandboxed(run);
  }
};

TEST_P(SandboxRun, OutcomesOfTheWaysAProgramEnds) {
  ScopedWorkDir dir;
  TSandboxLimits small;
  small.MemoryKiB = 64 * 1024;
  small.FileBytes = 1 << 20;
  struct Case {
    const char* fixture;
    const char* name;
    TRunOutcome outcome;
    int code;       // exit code or signal
    int32_t limit;  // ms: short for the loops, ample for the rest on a busy machine
  } cases[] = {
      {"quick", "quick", TRunOutcome::Exited, 0, 5000},
      {"hostile", "h_crash", TRunOutcome::Signaled, SIGSEGV, 5000},
      {"hostile", "h_loop", TRunOutcome::TimeLimit, 0, 300},
      {"endless", "endless", TRunOutcome::TimeLimit, 0, 300},
      {"hostile", "h_hog", TRunOutcome::MemoryLimit, 0, 5000},
      {"hostile", "h_flood", TRunOutcome::Signaled, SIGXFSZ, 5000},
  };
  for (const Case& c : cases) {
    small.TimeMs = c.limit;
    TRunFacts f = Run(c.fixture, c.name, small);
    EXPECT_STREQ(OutcomeName(c.outcome), OutcomeName(f.Outcome)) << c.name;
    if (c.outcome == TRunOutcome::Exited) {
      EXPECT_EQ(c.code, f.ExitCode) << c.name;
    } else if (c.outcome == TRunOutcome::Signaled) {
      EXPECT_EQ(c.code, f.Signal) << c.name;
    } else if (c.outcome == TRunOutcome::TimeLimit) {
      // Ended at the limit: the time is the limit's, not a wait beyond it.
      EXPECT_GE(f.WallUs, 300000) << c.name;
      EXPECT_LT(f.WallUs, 2000000) << c.name;
    } else if (c.outcome == TRunOutcome::MemoryLimit) {
      EXPECT_GT(f.PeakKiB, small.MemoryKiB / 2) << c.name;
    }
    fs::remove_all("box");
  }
  // The flood's standard output went to its file, cut at the file limit.
  EXPECT_EQ(fs::file_size("out.txt"), uintmax_t(1 << 20));
}

TEST_P(SandboxRun, MeasuresTheProgramsOwnCpuAndMemory) {
  ScopedWorkDir dir;
  TSandboxLimits limits;
  limits.TimeMs = 200;
  TRunFacts loop = Run("hostile", "h_loop", limits);
  EXPECT_EQ(TRunOutcome::TimeLimit, loop.Outcome);
  EXPECT_GT(loop.CpuUs, 10000);  // its processor time is counted
  EXPECT_GT(loop.PeakKiB, 0);
}

TEST_P(SandboxRun, AProgramThatCannotStartIsNotStarted) {
  ScopedWorkDir dir;
  fs::create_directory("box");
  std::ofstream("box/text.exe") << "not a program";
  fs::permissions("box/text.exe", fs::perms::owner_all);
  TSandboxJob job;
  job.Folder = fs::absolute("box").string();
  job.Program = "text.exe";
  job.OutputFile = job.ErrorFile = fs::absolute("out.txt").string();
  job.Isolated = GetParam();
  TSandboxRun run = StartSandboxed(job, BELVIK_SUPERVISE);
  TRunFacts f = FinishSandboxed(run);
  EXPECT_EQ(TRunOutcome::NotStarted, f.Outcome);
  EXPECT_EQ(ENOEXEC, f.StartErrno);
}

TEST_P(SandboxRun, NothingTheProgramStartedOutlivesTheRun) {
  ScopedWorkDir dir;
  // It ends at once, leaving a grandchild in a session of its own. The limit
  // is ample, so that a busy machine cannot turn the quick end into a time-out.
  TSandboxLimits limits;
  limits.TimeMs = 20000;
  TRunFacts f = Run("hostile", Unique("h_daemon"), limits);
  EXPECT_EQ(TRunOutcome::Exited, f.Outcome);
  EXPECT_FALSE(ProcessNamed(Unique("h_daemon")));
}

TEST_P(SandboxRun, StoppingEndsTheRunAtOnce) {
  ScopedWorkDir dir;
  fs::create_directory("box");
  fs::copy_file(fs::path(BELVIK_FIXTURES) / "endless", "box/" + Unique("endless"));
  TSandboxJob job;
  job.Folder = fs::absolute("box").string();
  job.Program = Unique("endless");
  job.OutputFile = job.ErrorFile = fs::absolute("out.txt").string();
  job.Limits.TimeMs = 60000;
  job.Isolated = GetParam();
  TSandboxRun run = StartSandboxed(job, BELVIK_SUPERVISE);
  usleep(100000);
  StopSandboxed(run);
  FinishSandboxed(run);
  EXPECT_FALSE(ProcessNamed(Unique("endless")));
}

INSTANTIATE_TEST_SUITE_P(Both, SandboxRun, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Isolated" : "Bare"; });

TEST(SandboxFacts, TheReportLineRoundTrips) {
  TRunFacts f;
  f.Outcome = TRunOutcome::Signaled;
  f.Signal = 9;
  f.WallUs = 123456789012;
  f.CpuUs = 7;
  f.PeakKiB = 2048;
  TRunFacts back;
  ASSERT_TRUE(ParseFactsLine(FactsLine(f), back));
  EXPECT_EQ(FactsLine(f), FactsLine(back));
  EXPECT_FALSE(ParseFactsLine("exited 0 0", back));
  EXPECT_FALSE(ParseFactsLine("winner 0 0 0 0 0 0", back));
}

}  // namespace
