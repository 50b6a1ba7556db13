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

// What cannot be started is reported to the caller only, and then behaves as a
// program that ended at once: the wait returns, there is nothing to terminate.
TEST(Process, WhatCannotBeStartedEndsAtOnce) {
  ScopedWorkDir dir;
  fs::create_directory("folder.exe");
  WriteBytes("plain.exe", "not a program\n");
  fs::create_directory("sub");
  InstallFixture("quick", "sub/quick.exe");
  for (const char* name : {"missing.exe", "folder.exe", "plain.exe", "sub/quick.exe", "../quick.exe", ""}) {
    SCOPED_TRACE(name);
    TProcessInformation info;
    EXPECT_FALSE(CreateProcess(name, info));
    auto start = Clock::now();
    EXPECT_TRUE(WaitForProcess(info, 2000));
    EXPECT_LT(ElapsedMs(start), 100);
    EXPECT_FALSE(TerminateProcess(info));
    CloseProcess(info);
  }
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
