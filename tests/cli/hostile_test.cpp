// Hostile candidate programs through belvik-cli check, as a user would run
// them: links and named pipes left where the bench reads and writes, and a
// fresh answer under another letter case. The score is never forged, the
// command ends with the clear error instead of hanging, and the results table
// holds only whole rows that the bench made.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/fixtures.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

// A hang would otherwise stall the whole suite: timeout(1) turns it into status 124.
Outcome Check(const std::string& program) {
  std::string command = std::string("timeout -k 2 20 '") + BELVIK_CLI + "' check " + program + " >cli.out 2>cli.err";
  int raw = std::system(command.c_str());
  Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes("cli.out"), ReadBytes("cli.err")};
  fs::remove("cli.out");
  fs::remove("cli.err");
  return o;
}

bool IsFifo(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

TEST(Hostile, LinksAndPipesForgeNoScoreAndBlockNothing) {
  const std::string kHeader =
      "Vysledky Testov\r\n\r\n   a  b  c  d  e  f  g  h  i  j  k  l  m  n trest  body      casy \r\n\r\n";
  struct Case {
    const char* program;
    int status;
    const char* err;
    const char* reportStart;  // the first lines of the run report (status 0)
    const char* rowStart;     // name bonus and a) of the table's row
  } cases[] = {
      // The reference is written as a file of its own, so the trick scores what the program wrote.
      {"linkref.exe", 0, "", "1.Planter\na:   10     0\n", "5  0 "},
      {"hardref.exe", 0, "", "1. Opytaj sa suseda ako sa volas!!!!\na:   10     0\n", "5  0 "},
      // A result file that leads to the reference, or that is no file, is refused.
      {"linkout.exe", 1, "File access denied.\n", nullptr, nullptr},
      {"fifoout.exe", 1, "File access denied.\n", nullptr, nullptr},
      // The input is written afresh over the pipe.
      {"fifoin.exe", 0, "", "1.Fresh Writer\na:   10    10\n", "5 10 "},
      {"fifotable.exe", 1, "File access denied.\n", nullptr, nullptr},
      // Of two spellings the newer is read.
      {"lowercase.exe", 0, "", "1.Fresh Writer\na:   10    10\n", "5 10 "},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    InstallFixture("planter", c.program);
    Outcome o = Check(c.program);
    EXPECT_EQ(c.status, o.status) << c.program << ": " << o.err;
    EXPECT_EQ(c.err, o.err) << c.program;
    if (c.status == 0) {
      // The report follows the run's own lines, which end with the CPU time and memory.
      EXPECT_NE(std::string::npos, o.out.find(std::string(" KiB.\n") + c.reportStart)) << c.program << ":\n" << o.out;
      // One whole row of the bench's own after the header.
      std::string table = ReadBytes("vysledky.vys");
      ASSERT_EQ(0u, table.find(kHeader)) << c.program;
      std::string row = table.substr(kHeader.size());
      EXPECT_EQ(row.find("\r\n"), row.size() - 2) << c.program << ": " << row;
      EXPECT_EQ(c.rowStart, row.substr(0, 5)) << c.program << ": " << row;
    } else if (IsFifo("vysledky.vys")) {
      EXPECT_EQ(std::string("fifotable.exe"), c.program);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status("vysledky.vys"))) << c.program;
    }
    // The reference never went through the program's link into its own file.
    if (c.program == std::string("hardref.exe")) {
      EXPECT_EQ("", ReadBytes("Kraj.out"));
    }
    if (c.program == std::string("linkref.exe")) {
      EXPECT_EQ("MENO: Planter\r\n", ReadBytes("Kraj.out"));
    }
  }
}

// An evaluation without "Kraj.out" leaves the reference answers on disk; the
// next program must not find them there to hand them in as its own.
TEST(Hostile, ARunFindsNoReferenceAnswersLeftBehind) {
  ScopedWorkDir dir;
  InstallFixture("planter", "copyref.exe");
  int raw = std::system((std::string("'") + BELVIK_CLI + "' evaluate >cli.out 2>cli.err").c_str());
  ASSERT_EQ(3, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
  ASSERT_TRUE(fs::exists("pp.pp"));
  Outcome o = Check("copyref.exe");
  EXPECT_EQ(3, o.status) << o.out << o.err;  // nothing to copy, so no "Kraj.out" to score
  EXPECT_FALSE(fs::exists("Kraj.out"));
  EXPECT_FALSE(fs::exists("vysledky.vys"));
}
}  // namespace
