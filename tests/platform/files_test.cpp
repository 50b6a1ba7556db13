#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/errors.h"
#include "support/workdir.h"

namespace {

TEST(FilesTest, NamesResolveExactFirstThenIgnoringCase) {
  ScopedWorkDir dir;
  WriteBytes("vstup.in", "a");
  EXPECT_EQ(ResolveFileName("VSTUP.IN"), "vstup.in");
  EXPECT_EQ(ResolveFileName("Vstup.In"), "vstup.in");
  EXPECT_EQ(ResolveFileName("other.txt"), "other.txt");
  WriteBytes("VSTUP.IN", "b");
  EXPECT_EQ(ResolveFileName("VSTUP.IN"), "VSTUP.IN");
  EXPECT_EQ(ResolveFileName("vstup.in"), "vstup.in");
  std::filesystem::create_directory("Sub");
  WriteBytes("Sub/Kraj.OUT", "c");
  EXPECT_EQ(ResolveFileName("Sub/kraj.out"), "Sub/Kraj.OUT");
}

TEST(FilesTest, ExistsAndDeleteIgnoreCase) {
  ScopedWorkDir dir;
  WriteBytes("Zenit.out", "x");
  EXPECT_TRUE(FileExists("ZENIT.OUT"));
  DeleteFile("Zenit.OUT");
  EXPECT_FALSE(FileExists("Zenit.OUT"));
  EXPECT_FALSE(std::filesystem::exists("Zenit.out"));
}

TEST(FilesTest, DeleteReportsItsFailures) {
  ScopedWorkDir dir;
  std::filesystem::create_directory("pp.pp");
  EXPECT_FALSE(FileExists("pp.pp"));  // a directory is no file
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"missing.txt", "File not found"}, {"pp.pp", "File access denied"}};
  for (const Case& c : cases) {
    try {
      DeleteFile(c.name);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(FilesTest, ListsEntriesWithTheSuffixInAnyCaseDirectoriesIncluded) {
  ScopedWorkDir dir;
  for (const char* name : {"a.exe", "B.EXE", "c.Exe", "d.exe.txt", "e.ex", "exe"}) WriteBytes(name, "");
  std::filesystem::create_directory("x.exe");
  std::vector<std::string> names = ListEntriesWithSuffix(".exe");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.EXE", "a.exe", "c.Exe", "x.exe"}));
}

}  // namespace
