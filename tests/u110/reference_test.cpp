#include "u110/reference.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/errors.h"
#include "support/workdir.h"
#include "u110/testsets.h"

namespace {

const std::string kFirstLines = "MENO: Novy Ziak 1A G.Obec\r\na) Kocurkovsky programatorsky institut.\r\n";

TEST(ReferenceTest, MissingInputStopsAfterTheFirstTwoLines) {
  ScopedWorkDir dir;
  try {
    RunReference("pp.pp");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(ReadBytes("pp.pp"), kFirstLines);
}

TEST(ReferenceTest, RunsFromStoredSetAndFindsInputInAnyLetterCase) {
  ScopedWorkDir dir;
  GroupOffset = 0;
  WriteTestInput(0);
  std::rename("VSTUP.IN", "vstup.in");
  RunReference("PP.PP");
  std::string out = ReadBytes("PP.PP");
  EXPECT_EQ(out.substr(0, kFirstLines.size()), kFirstLines);
  EXPECT_NE(out.find("\r\nb) Postupnost: 7 22 11 34 17 52 26 13 40 20 10 5 16 8 4 2 1\r\n"), std::string::npos);
}

// An error in the middle of a run leaves no file open: the descriptors in use
// are the same before and after, and the lines written so far are kept.
TEST(ReferenceTest, ErrorLeavesNoFileOpenAndKeepsWrittenLines) {
  ScopedWorkDir dir;
  WriteBytes("VSTUP.IN", "113383 2.5\r\n");
  int probe = open(".", O_RDONLY);
  close(probe);
  EXPECT_THROW(RunReference("pp.pp"), RunError);
  int next = open(".", O_RDONLY);
  close(next);
  EXPECT_EQ(next, probe);
  std::string out = ReadBytes("pp.pp");
  EXPECT_EQ(out.substr(0, kFirstLines.size() + 22), kFirstLines + "b) Postupnost: 113383 ");
  // The run can be repeated at once: nothing stays blocked.
  WriteTestInput(0);
  EXPECT_NO_THROW(RunReference("pp.pp"));
}

// With "VSTUP.IN" and "vstup.in" side by side, the newer is the input, in
// either order; the reference file leaves no twin of another spelling.
TEST(ReferenceTest, OfTwoSpellingsOfTheInputTheNewerIsRead) {
  namespace fs = std::filesystem;
  fs::path data = BELVIK_TEST_DATA;
  for (bool upperIsNewer : {true, false}) {
    ScopedWorkDir dir;
    fs::copy_file(data / "set1" / "VSTUP.IN", "VSTUP.IN");
    fs::copy_file(data / "set2" / "VSTUP.IN", "vstup.in");
    timespec older[2] = {{1000, 0}, {1000, 0}}, newer[2] = {{2000, 0}, {2000, 0}};
    utimensat(AT_FDCWD, "VSTUP.IN", upperIsNewer ? newer : older, 0);
    utimensat(AT_FDCWD, "vstup.in", upperIsNewer ? older : newer, 0);
    WriteBytes("PP.PP", "stale twin");
    RunReference("pp.pp");
    EXPECT_EQ(ReadBytes("pp.pp"), ReadBytes(data / (upperIsNewer ? "set1" : "set2") / "expected")) << upperIsNewer;
    EXPECT_FALSE(fs::exists("PP.PP"));
  }
}

}  // namespace
