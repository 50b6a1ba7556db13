// belvik-cli run and check, run as a user would in a directory of its own:
// the candidate runs under the limit through the same process layer as in
// the window, and check adds the prepare and the evaluation.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "support/cli.h"
#include "support/fixtures.h"
#include "support/workdir.h"

namespace {

TEST(CliRun, RunsTheProgramOnTheSelectedTest) {
  ScopedWorkDir dir;
  unsetenv("BELVIK_ACCESS_CODE");
  InstallFixture("writer", "writer.exe");
  CliResult r = RunCli("run writer.exe --test 2");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.find("run time: ")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("Prekroceny"));
  EXPECT_EQ("5 1.5\r\n", ReadBytes("VSTUP.IN").substr(0, 7));
  EXPECT_TRUE(std::filesystem::exists("Kraj.out"));
}

TEST(CliRun, EndsTheProgramAndItsChildrenAtTheLimit) {
  ScopedWorkDir dir;
  InstallFixture("forker", "forkstay.exe");
  CliResult r = RunCli("run forkstay.exe --limit 100");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("\nPrekroceny TimeLimit: 100 msec\n")) << r.out;
  EXPECT_TRUE(GroupIsGone(ReadPid("group.pid")));
}

TEST(CliRun, RangeErrorsStartNothing) {
  ScopedWorkDir dir;
  InstallFixture("writer", std::string(29, 'w') + ".exe");
  InstallFixture("writer", "writer.exe");
  for (std::string args : {"run " + std::string(29, 'w') + ".exe", std::string("run writer.exe --limit -5"),
                           std::string("check writer.exe --limit -5")}) {
    CliResult r = RunCli(args);
    EXPECT_EQ(1, r.status) << args;
    EXPECT_EQ("Range check error.\n", r.err) << args;
    EXPECT_FALSE(std::filesystem::exists("Kraj.out")) << args;
  }
}

TEST(CliCheck, PreparesRunsAndEvaluates) {
  ScopedWorkDir dir;
  InstallFixture("writer", "writer.exe");
  WriteBytes("Zenit.OUT", "stale");
  CliResult r = RunCli("check writer.exe --test 1");
  EXPECT_EQ(0, r.status) << r.err;
  // The run's lines come first: here only the CPU time and memory.
  EXPECT_EQ(0u, r.out.find("Čas CPU: ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(" KiB.\n1.Fixture Writer\na:   10    10\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\nCas:")) << r.out;
  EXPECT_FALSE(std::filesystem::exists("Zenit.OUT"));
  EXPECT_FALSE(std::filesystem::exists("pp.pp"));
  EXPECT_FALSE(std::filesystem::exists("p.vys"));
  EXPECT_TRUE(std::filesystem::exists("vysledky.vys"));
}

TEST(CliCheck, MissingResultFileExitsWithThree) {
  ScopedWorkDir dir;
  CliResult r = RunCli("check missing.exe");
  EXPECT_EQ(3, r.status) << r.err;
  EXPECT_EQ("Program sa nepodarilo spustiť: súbor neexistuje.\n"
            "File not found\nSkontroluj menosuboru  v assign()  !!!\n",
            r.out);
}

// How the program ended, in the terminal's UTF-8, after the run time.
TEST(CliRun, SaysHowTheProgramEnded) {
  ScopedWorkDir dir;
  InstallFixture("ending", "segv.exe");
  InstallFixture("ending", "exit3.exe");
  struct Case {
    const char* args;
    const char* line;
  } cases[] = {{"run segv.exe", "\nProgram ukončil signál 11 (SIGSEGV, neplatný prístup do pamäte).\nČas CPU: "},
               {"run exit3.exe", "\nProgram skončil s kódom 3.\nČas CPU: "},
               {"run gone.exe", "\nProgram sa nepodarilo spustiť: súbor neexistuje.\n"}};
  for (const Case& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find(c.line)) << r.out;
  }
}

// Hostile programs through prepare, run and evaluate: a child that leaves the
// session while its parent ends or runs on, a double-forking daemon, a reader
// of the access code. Each check ends within seconds, nothing of the program
// is left running or as a zombie, and the access code never reaches it.
TEST(CliCheck, HostileProgramsNeitherSurviveNorReadTheAccessCode) {
  struct Case {
    const char* fixture;
    const char* name;
    const char* pidFile;
    const char* limit;
  } cases[] = {{"leaver", "leaverquit.exe", "child.pid", "5000"},
               {"leaver", "leaver.exe", "child.pid", "200"},
               {"daemon", "daemon.exe", "daemon.pid", "5000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir dir;
    InstallFixture(c.fixture, c.name);
    auto start = std::chrono::steady_clock::now();
    CliResult r = RunCli(std::string("check ") + c.name + " --limit " + c.limit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(3, r.status) << r.err;  // none of them writes "Kraj.out"
    long left = ReadPid(c.pidFile);
    ASSERT_GT(left, 0);
    EXPECT_TRUE(ProcessIsGone(left));
    // And the file it kept writing grows no more.
    const std::string log = std::string(c.fixture) + ".log";
    std::error_code none;
    auto size = std::filesystem::file_size(log, none);
    usleep(20000);
    EXPECT_EQ(size, std::filesystem::file_size(log, none));
  }

  ScopedWorkDir dir;
  InstallFixture("envreader", "envreader.exe");
  setenv("BELVIK_ACCESS_CODE", "tajne", 1);
  CliResult r = RunCli("check envreader.exe --code tajne");
  unsetenv("BELVIK_ACCESS_CODE");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("\n1.nic\n")) << r.out;
  EXPECT_EQ("11 1.6\r\n", ReadBytes("VSTUP.IN").substr(0, 8));  // the code worked for the bench
}

}  // namespace
