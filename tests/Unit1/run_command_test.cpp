// The run command's core: the limit text, the command line made from a listed
// name, the 32-character line, the limit and the recorded run time.

#include "Unit1/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/fixtures.h"
#include "../support/workdir.h"
#include "Unit1/unit1.h"
#include "common/errors.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMsPerDay = 86400000.0;

std::string RangeMessage(const std::string& item, int32_t limit) {
  try {
    RunCandidate(item, limit);
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

TEST(RunCommand, TimeLimitText) {
  struct Case {
    const char* text;
    int32_t limit;
  } cases[] = {{"2500", 2500}, {" 2500", 2500}, {"2500 ", 1000}, {"2,5", 1000}, {"", 1000},
               {"_Mlyn.Pec", 1000}, {"$9C4", 2500}, {"0x10", 16}, {"-5", -5}, {"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.limit, TimeLimitFromText(c.text)) << '"' << c.text << '"';
}

TEST(RunCommand, CommandLineFromListedName) {
  struct Case {
    std::string item, line;
  } cases[] = {{"prog.exe", "prog.exe"},
               {"prog.EXE", "prog.exe"},
               {"a.b.exe", "a.exe"},
               {"x.y.z.exe", "x.exe"},
               {"prog", "prog.exe"},
               // Only 99 characters are cut at the first "."; what follows stays.
               {"a." + std::string(98, 'b') + "cd.exe", "acd.exe.exe"}};
  for (const Case& c : cases) EXPECT_EQ(c.line, CommandLineName(c.item)) << c.item;
}

TEST(RunCommand, CommandLineOfAtMost32Characters) {
  ScopedWorkDir dir;
  std::string name28(28, 'n');
  InstallFixture("writer", name28 + ".exe");
  EXPECT_FALSE(RunCandidate(name28 + ".exe", 5000));
  EXPECT_TRUE(fs::exists("Kraj.out"));

  CandidateRunTime = 0.25;
  std::string name29(29, 'n');
  InstallFixture("writer", name29 + ".exe");
  fs::remove("Kraj.out");
  EXPECT_EQ("Range check error", RangeMessage(name29 + ".exe", 5000));
  EXPECT_FALSE(fs::exists("Kraj.out"));  // nothing started
  EXPECT_EQ(0.25, CandidateRunTime);

  // Characters as the name shows them count, not bytes: "ú" is two bytes in UTF-8.
  const std::string utf28 = std::string(27, 'k') + "\xc3\xba", utf29 = std::string(28, 'k') + "\xc3\xba";
  InstallFixture("writer", utf28 + ".exe");
  InstallFixture("writer", utf29 + ".exe");
  EXPECT_FALSE(RunCandidate(utf28 + ".exe", 5000));
  EXPECT_TRUE(fs::exists("Kraj.out"));
  EXPECT_EQ("Range check error", RangeMessage(utf29 + ".exe", 5000));
}

TEST(RunCommand, NegativeLimitIsRefusedBeforeTheStart) {
  ScopedWorkDir dir;
  InstallFixture("writer", "writer.exe");
  CandidateRunTime = 0.25;
  EXPECT_EQ("Range check error", RangeMessage("writer.exe", -5));
  EXPECT_FALSE(fs::exists("Kraj.out"));
  EXPECT_EQ(0.25, CandidateRunTime);
}

TEST(RunCommand, RunTimeIsRecordedInDays) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  InstallFixture("endless", "endless.exe");

  EXPECT_FALSE(RunCandidate("quick.exe", 5000));
  EXPECT_GT(CandidateRunTime, 0);
  EXPECT_LT(CandidateRunTime * kMsPerDay, 1000);

  EXPECT_TRUE(RunCandidate("endless.exe", 150));
  EXPECT_GE(CandidateRunTime * kMsPerDay, 150);
  EXPECT_LT(CandidateRunTime * kMsPerDay, 1150);

  EXPECT_FALSE(RunCandidate("missing.exe", 5000));
  EXPECT_LT(CandidateRunTime * kMsPerDay, 100);
}

TEST(RunCommand, TimeLimitLine) {
  EXPECT_EQ("Prekroceny TimeLimit: 1000 msec", TimeLimitLine(1000));
  EXPECT_EQ("Prekroceny TimeLimit: 0 msec", TimeLimitLine(0));
}

}  // namespace
