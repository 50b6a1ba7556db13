// belvik-cli run and check, run as a user would in a directory of its own:
// the candidate runs under the limit through the same process layer as in
// the window, and check adds the prepare and the evaluation.

#include <gtest/gtest.h>
#include <sys/wait.h>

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
  EXPECT_EQ(0u, r.out.find("1.Fixture Writer\na:   10    10\n")) << r.out;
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
  EXPECT_EQ("File not found\nSkontroluj menosuboru  v assign()  !!!\n", r.out);
}

}  // namespace
