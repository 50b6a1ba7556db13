// Process control: candidate programs start by name from the working
// directory, end or are ended at the limit together with every process they
// started, and leave no zombie behind.

#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "../support/fixtures.h"
#include "../support/workdir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool IsReaped(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

long ElapsedMs(Clock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST(Process, QuickProgramEndsWithinTheLimitAndIsReaped) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  TProcessInformation info;
  ASSERT_TRUE(CreateProcess("quick.exe", info));
  auto start = Clock::now();
  EXPECT_TRUE(WaitForProcess(info, 5000));
  EXPECT_LT(ElapsedMs(start), 5000);
  pid_t pid = info.pid;
  EXPECT_FALSE(TerminateProcess(info));
  EXPECT_TRUE(IsReaped(pid));
  CloseProcess(info);
}

TEST(Process, EndlessProgramIsEndedAtTheLimit) {
  ScopedWorkDir dir;
  InstallFixture("endless", "endless.exe");
  TProcessInformation info;
  ASSERT_TRUE(CreateProcess("endless.exe", info));
  auto start = Clock::now();
  EXPECT_FALSE(WaitForProcess(info, 100));
  EXPECT_GE(ElapsedMs(start), 100);
  pid_t pid = info.pid;
  EXPECT_TRUE(TerminateProcess(info));
  EXPECT_TRUE(GroupIsGone(pid));
  EXPECT_TRUE(IsReaped(pid));
  // A second request finds nothing running.
  EXPECT_FALSE(TerminateProcess(info));
  CloseProcess(info);
}

TEST(Process, LimitZeroDoesNotWait) {
  ScopedWorkDir dir;
  InstallFixture("endless", "endless.exe");
  TProcessInformation info;
  ASSERT_TRUE(CreateProcess("endless.exe", info));
  EXPECT_FALSE(WaitForProcess(info, 0));
  EXPECT_TRUE(TerminateProcess(info));
  CloseProcess(info);
}

// The candidate forks a child that would outlive it; whether the candidate
// itself ends at once ("forker") or runs past the limit ("forkstay"), nothing
// of its group survives the run.
TEST(Process, NoChildOfTheProgramSurvives) {
  struct Case {
    const char* name;
    bool stillRunningAtLimit;
  };
  for (Case c : {Case{"forker.exe", false}, Case{"forkstay.exe", true}}) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir dir;
    InstallFixture("forker", c.name);
    TProcessInformation info;
    ASSERT_TRUE(CreateProcess(c.name, info));
    if (c.stillRunningAtLimit) {
      EXPECT_FALSE(WaitForProcess(info, 300));
    } else {
      EXPECT_TRUE(WaitForProcess(info, 5000));
    }
    pid_t pgid = info.pid;
    EXPECT_EQ(c.stillRunningAtLimit, TerminateProcess(info));
    EXPECT_EQ(pgid, ReadPid("group.pid"));
    long child = ReadPid("child.pid");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(GroupIsGone(pgid));
    EXPECT_TRUE(kill(pid_t(child), 0) != 0 && errno == ESRCH);
    CloseProcess(info);
  }
}

TEST(Process, NamesMatchIgnoringCaseAndInheritDirectoryAndEnvironment) {
  ScopedWorkDir dir;
  InstallFixture("writer", "Writer.EXE");
  setenv("BELVIK_FIXTURE_NAME", "Zdedene Prostredie", 1);
  TProcessInformation info;
  ASSERT_TRUE(CreateProcess("writer.exe", info));
  EXPECT_TRUE(WaitForProcess(info, 5000));
  CloseProcess(info);
  unsetenv("BELVIK_FIXTURE_NAME");
  EXPECT_EQ("MENO: Zdedene Prostredie\r\na) Kocurkovsky programatorsky institut.\r\n", ReadBytes("Kraj.out"));
}

// The access code stays with the bench: the program's environment lacks it.
TEST(Process, TheAccessCodeIsNotInTheProgramsEnvironment) {
  ScopedWorkDir dir;
  InstallFixture("envreader", "envreader.exe");
  setenv("BELVIK_ACCESS_CODE", "tajne", 1);
  TRunFacts facts = RunProgram("envreader.exe", 5000);
  unsetenv("BELVIK_ACCESS_CODE");
  EXPECT_EQ(TRunOutcome::Exited, facts.Outcome);
  EXPECT_EQ("MENO: nic\r\na) Kocurkovsky programatorsky institut.\r\n", ReadBytes("Kraj.out"));
}

// What cannot be started is reported to the caller with the reason, and then
// behaves as a program that ended at once: the wait returns, there is nothing
// to terminate.
TEST(Process, WhatCannotBeStartedEndsAtOnceAndSaysWhy) {
  ScopedWorkDir dir;
  fs::create_directory("folder.exe");
  WriteBytes("plain.exe", "not a program\n");
  WriteBytes("text.exe", "not a program\n");
  fs::permissions("text.exe", fs::perms::owner_exec, fs::perm_options::add);
  fs::create_directory("sub");
  InstallFixture("quick", "sub/quick.exe");
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"missing.exe", ENOENT}, {"folder.exe", EACCES}, {"plain.exe", EACCES}, {"text.exe", ENOEXEC},
               {"sub/quick.exe", ENOENT}, {"../quick.exe", ENOENT}, {"", ENOENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProcessInformation info;
    EXPECT_FALSE(CreateProcess(c.name, info));
    EXPECT_EQ(TRunOutcome::NotStarted, info.facts.Outcome);
    EXPECT_EQ(c.error, info.facts.StartErrno);
    auto start = Clock::now();
    EXPECT_TRUE(WaitForProcess(info, 2000));
    EXPECT_LT(ElapsedMs(start), 100);
    EXPECT_FALSE(TerminateProcess(info));
    CloseProcess(info);
    EXPECT_TRUE(ChildrenOfThisTest().empty());
  }
}

TEST(Process, FactsTellHowTheProgramEnded) {
  ScopedWorkDir dir;
  struct Case {
    const char* fixture;
    const char* name;
    int32_t limit;
    TRunOutcome outcome;
    int exitCode, signal;
  } cases[] = {{"quick", "quick.exe", 5000, TRunOutcome::Exited, 0, 0},
               {"ending", "exit3.exe", 5000, TRunOutcome::Exited, 3, 0},
               {"ending", "segv.exe", 5000, TRunOutcome::Signaled, 0, SIGSEGV},
               {"ending", "abort.exe", 5000, TRunOutcome::Signaled, 0, SIGABRT},
               {"endless", "endless.exe", 100, TRunOutcome::TimeLimit, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture(c.fixture, c.name);
    TRunFacts facts = RunProgram(c.name, c.limit);
    EXPECT_EQ(c.outcome, facts.Outcome);
    EXPECT_EQ(c.exitCode, facts.ExitCode);
    EXPECT_EQ(c.signal, facts.Signal);
    EXPECT_EQ(0, facts.StartErrno);
    EXPECT_GT(facts.WallUs, 0);
    EXPECT_GT(facts.PeakKiB, 0);
  }
  EXPECT_STREQ("signaled", OutcomeName(TRunOutcome::Signaled));
  EXPECT_STREQ("time-limit", OutcomeName(TRunOutcome::TimeLimit));
  EXPECT_STREQ("not-started", OutcomeName(TRunOutcome::NotStarted));
}

// The program's child spends about 0.3 s of CPU and touches 64 MiB; the
// program itself does next to nothing. The facts count the child.
TEST(Process, CpuAndMemoryCountWhatTheProgramStarted) {
  ScopedWorkDir dir;
  InstallFixture("ending", "burn.exe");
  TRunFacts facts = RunProgram("burn.exe", 10000);
  EXPECT_EQ(TRunOutcome::Exited, facts.Outcome);
  EXPECT_GE(facts.CpuUs, 250000);
  EXPECT_GE(facts.PeakKiB, 64 * 1024);
  EXPECT_GE(facts.WallUs, facts.CpuUs / 2);
}

// Children that leave the program's group and session are ended too: a
// session leaver whose parent ends at once or runs past the limit, and a
// double-forking daemon. Nothing is left, not even a zombie, within seconds.
TEST(Process, NothingOfARunOutlivesIt) {
  struct Case {
    const char* fixture;
    const char* name;
    const char* pidFile;
    int32_t limit;
    TRunOutcome outcome;
  } cases[] = {{"leaver", "leaverquit.exe", "child.pid", 5000, TRunOutcome::Exited},
               {"leaver", "leaver.exe", "child.pid", 200, TRunOutcome::TimeLimit},
               {"daemon", "daemon.exe", "daemon.pid", 5000, TRunOutcome::Exited}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir dir;
    InstallFixture(c.fixture, c.name);
    auto start = Clock::now();
    TRunFacts facts = RunProgram(c.name, c.limit);
    EXPECT_LT(ElapsedMs(start), 3000);
    EXPECT_EQ(c.outcome, facts.Outcome);
    long left = ReadPid(c.pidFile);
    ASSERT_GT(left, 0);
    EXPECT_TRUE(ProcessIsGone(left));
    EXPECT_TRUE(ChildrenOfThisTest().empty());
  }
}

// Children the caller had before the start are its own: they are neither
// ended nor reaped by the run.
TEST(Process, TheCallersOwnChildrenAreLeftAlone) {
  ScopedWorkDir dir;
  InstallFixture("endless", "endless.exe");
  InstallFixture("quick", "quick.exe");
  TProcessInformation own;
  ASSERT_TRUE(CreateProcess("endless.exe", own));
  EXPECT_EQ(TRunOutcome::Exited, RunProgram("quick.exe", 5000).Outcome);
  EXPECT_FALSE(WaitForProcess(own, 0));
  EXPECT_TRUE(TerminateProcess(own));
  CloseProcess(own);
}

// The options a supervisor needs: another working directory, the standard
// output into a file, and a file size limit that stops a program writing on.
TEST(Process, StartOptionsSetDirectoryStreamsAndLimits) {
  ScopedWorkDir dir;
  fs::create_directory("box");
  InstallFixture("ending", "box/Spill.exe");
  TStartOptions options;
  options.WorkDir = "box";
  options.StdoutFile = "spill.out";
  options.FileSizeBytes = 10000;
  TRunFacts facts = RunProgram("spill.exe", 5000, options);
  EXPECT_EQ(TRunOutcome::Signaled, facts.Outcome);
  EXPECT_EQ(SIGXFSZ, facts.Signal);
  EXPECT_EQ(10000u, fs::file_size("spill.out"));

  options.Path = "box/Spill.exe";  // any file, started under the given name
  options.WorkDir.clear();
  options.StdoutFile.clear();
  options.StderrFile = "spill.err";
  facts = RunProgram("exit3", 5000, options);
  EXPECT_EQ(TRunOutcome::Exited, facts.Outcome);
  EXPECT_EQ(3, facts.ExitCode);
}

TEST(Process, ProgramNameIsNeverReadByAShell) {
  ScopedWorkDir dir;
  InstallFixture("writer", "a;touch pwned.exe");
  TProcessInformation info;
  ASSERT_TRUE(CreateProcess("a;touch pwned.exe", info));
  EXPECT_TRUE(WaitForProcess(info, 5000));
  CloseProcess(info);
  EXPECT_TRUE(fs::exists("Kraj.out"));
  EXPECT_FALSE(fs::exists("pwned.exe"));
}

}  // namespace
