/*
 * These tests cover the platform file layer, where a name is matched against directory entries in
 * any letter case. A lookup picks the newest spelling, and a tie goes to the spelling asked for.
 * An existence check or a delete acts on every spelling, and a suffix listing includes
 * directories. Opens refuse anything that is not a regular file reached without a link. An append
 * is also refused for a file with a second hard link, and a fresh file replaces whatever holds any
 * spelling of its name. Failures arrive as RunError messages such as "File not found" and "File
 * access denied".
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/errors.h"
#include "support/workdir.h"
#include "../common/run_error.h"

namespace {

// Sets a file's modification time to a whole second.
void SetMtime(const std::string& name, time_t seconds) {
  // The access and modification times are both set to the whole second. AT_SYMLINK_NOFOLLOW stamps
  // a link itself rather than its target. A failed ASSERT returns only from this helper.
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW)) << name;
}

// For example, with "Kraj.out" at 100 and "kraj.out" at 200, asking for "Kraj.out" gives the newer
// "kraj.out", even though the exact spelling exists.
TEST(FilesTest, ANameReadsItsNewestSpelling) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, time_t>> files;  // name and modification time
    const char* asked;
    const char* resolved;
  } cases[] = {
      {"one other spelling", {{"vstup.in", 100}}, "VSTUP.IN", "vstup.in"},
      {"no spelling: the name itself", {{"vstup.in", 100}}, "other.txt", "other.txt"},
      {"the newer lower-case file wins over the exact one", {{"Kraj.out", 100}, {"kraj.out", 200}}, "Kraj.out", "kraj.out"},
      {"the newer exact file wins", {{"Kraj.out", 300}, {"kraj.out", 200}}, "kraj.out", "Kraj.out"},
      {"of three, the newest", {{"Kraj.out", 100}, {"KRAJ.OUT", 300}, {"kraj.out", 200}}, "Kraj.out", "KRAJ.OUT"},
      {"a tie goes to the exact spelling", {{"Kraj.out", 100}, {"kraj.out", 100}}, "kraj.out", "kraj.out"},
      {"in a directory", {{"Sub/Kraj.OUT", 100}}, "Sub/kraj.out", "Sub/Kraj.OUT"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh directory. "Sub" is made so that the case with a directory can
    // write its file.
    ScopedWorkDir dir;
    std::filesystem::create_directory("Sub");
    for (auto [name, mtime] : c.files) {
      WriteBytes(name, name);
      SetMtime(name, mtime);
    }
    // If no entry matches in any case, the name asked for comes back unchanged.
    EXPECT_EQ(ResolveFileName(c.asked), c.resolved) << c.what;
  }
  // A tie between two spellings neither of which is the one asked for goes to
  // the first in the directory's order, whatever that order is.
  ScopedWorkDir dir;
  for (const char* name : {"KRAJ.out", "kraj.OUT"}) {
    WriteBytes(name, "");
    SetMtime(name, 100);
  }
  // Neither tied spelling is the one asked for, and directory order is not defined. So the
  // expected answer is the listing's first entry, not a fixed name.
  EXPECT_EQ(ResolveFileName("Kraj.out"), ListEntriesWithSuffix(".out").front());
}

TEST(FilesTest, ExistsAndDeleteIgnoreCase) {
  ScopedWorkDir dir;
  WriteBytes("Zenit.out", "x");
  EXPECT_TRUE(FileExists("ZENIT.OUT"));
  DeleteFile("Zenit.OUT");
  EXPECT_FALSE(FileExists("Zenit.OUT"));
  EXPECT_FALSE(std::filesystem::exists("Zenit.out"));
  // One file in any spelling: a delete leaves no twin behind.
  for (const char* name : {"zenit.out", "ZENIT.OUT", "Zenit.OUT"}) WriteBytes(name, "x");
  DeleteFile("Zenit.OUT");
  // The delete removes all three spellings, not only the one it was given.
  EXPECT_TRUE(ListEntriesWithSuffix(".out").empty());
  // A link is an entry like a file: it exists, and deleting it removes the link only.
  WriteBytes("target.txt", "kept");
  std::filesystem::create_symlink("target.txt", "Zenit.OUT");
  EXPECT_TRUE(FileExists("zenit.out"));
  DeleteFile("zenit.out");
  EXPECT_EQ(ReadBytes("target.txt"), "kept");
}

// A directory does not exist as a file, yet deleting it still fails, and fails with a different
// message than a missing name.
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
  // "d.exe.txt", "e.ex" and "exe" must not match. The suffix is compared only at the end, and it
  // includes the dot.
  for (const char* name : {"a.exe", "B.EXE", "c.Exe", "d.exe.txt", "e.ex", "exe"}) WriteBytes(name, "");
  std::filesystem::create_directory("x.exe");
  std::vector<std::string> names = ListEntriesWithSuffix(".exe");
  // Listing order is not defined. After sorting, upper-case names come before lower-case ones in
  // byte order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.EXE", "a.exe", "c.Exe", "x.exe"}));
}

// What the examinee's program can leave at a name the bench opens: each is
// refused at once (a pipe must not wait for a writer), and nothing opens.
void PlantEntry(const std::string& kind, const std::string& name) {
  // An unknown kind plants nothing.
  if (kind == "link to a file") {
    WriteBytes("target.txt", "target");
    std::filesystem::create_symlink("target.txt", name);
  } else if (kind == "dangling link") {
    std::filesystem::create_symlink("nowhere.txt", name);
  } else if (kind == "link to a device") {
    std::filesystem::create_symlink("/dev/zero", name);
  } else if (kind == "named pipe") {
    // An ordinary open of this pipe for reading would wait for a writer. The test expects it to be
    // refused at once.
    ASSERT_EQ(0, mkfifo(name.c_str(), 0666));
  } else if (kind == "socket") {
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is cut to the size of sun_path. It is relative, so the socket is bound in the
    // working directory, and its entry stays after close.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
    ASSERT_EQ(0, bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(s);
  } else if (kind == "directory") {
    std::filesystem::create_directory(name);
  }
}

// The opens use other spellings than the planted name, so case matching reaches each planted entry
// before the open refuses it.
TEST(FilesTest, OnlyARegularFileReachedWithoutALinkOpens) {
  const char* kinds[] = {"link to a file", "dangling link", "link to a device", "named pipe", "socket", "directory"};
  for (const char* kind : kinds) {
    ScopedWorkDir dir;
    PlantEntry(kind, "Kraj.out");
    EXPECT_EQ(ErrorOf([] { close(OpenRegularForReading("KRAJ.OUT")); }), "File access denied") << kind;
    EXPECT_EQ(ErrorOf([] { close(OpenRegularForAppending("Kraj.out")); }), "File access denied") << kind;
  }
  ScopedWorkDir dir;
  EXPECT_EQ(ErrorOf([] { OpenRegularForReading("Kraj.out"); }), "File not found");
  EXPECT_EQ(ErrorOf([] { OpenRegularForAppending("Kraj.out"); }), "File not found");
  WriteBytes("Kraj.out", "x");
  std::string resolved;
  // The out-parameter gets the spelling that was actually opened.
  int fd = OpenRegularForReading("kraj.OUT", &resolved);
  EXPECT_EQ(resolved, "Kraj.out");
  // O_NONBLOCK must be clear, so reads through the returned descriptor block as usual.
  EXPECT_EQ(0, fcntl(fd, F_GETFL) & O_NONBLOCK);  // blocking again once checked
  close(fd);
  // A file of two names is read, but never appended to.
  std::filesystem::create_hard_link("Kraj.out", "second.txt");
  close(OpenRegularForReading("Kraj.out"));
  // The file now has two names. Appending is refused, and "second.txt" still reads the one
  // original byte.
  EXPECT_EQ(ErrorOf([] { close(OpenRegularForAppending("Kraj.out")); }), "File access denied");
  EXPECT_EQ(ReadBytes("second.txt"), "x");
}

TEST(FilesTest, AFreshFileNeverWritesThroughALinkOrASecondName) {
  const char* kinds[] = {"link to a file", "dangling link", "named pipe", "socket", "hard link"};
  for (const char* kind : kinds) {
    ScopedWorkDir dir;
    if (std::string(kind) == "hard link") {
      WriteBytes("target.txt", "target");
      std::filesystem::create_hard_link("target.txt", "PP.PP");
    } else {
      PlantEntry(kind, "PP.PP");
    }
    // A regular file under a third spelling must also vanish, so only "pp.pp" remains.
    WriteBytes("pp.Pp", "stale twin");
    int fd = CreateFreshFile("pp.pp");
    ASSERT_EQ(2, write(fd, "ok", 2)) << kind;
    close(fd);
    EXPECT_EQ(ListEntriesWithSuffix(".pp"), std::vector<std::string>{"pp.pp"}) << kind;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("pp.pp"))) << kind;
    EXPECT_EQ(ReadBytes("pp.pp"), "ok") << kind;
    // The dangling-link, pipe and socket cases have no target file to check.
    if (std::filesystem::exists("target.txt")) {
      EXPECT_EQ(ReadBytes("target.txt"), "target") << kind;
    }
  }
  ScopedWorkDir dir;
  std::filesystem::create_directory("PP.pp");
  // A directory in the way is not replaced. A missing parent folder fails with a different
  // message.
  EXPECT_EQ(ErrorOf([] { CreateFreshFile("pp.pp"); }), "File access denied");
  EXPECT_EQ(ErrorOf([] { CreateFreshFile("nodir/pp.pp"); }), "Invalid filename");
  // Outside the working directory only a file is replaced, never a link.
  std::filesystem::create_directory("Sub");
  // This link inside a subfolder points out of it, so only a refusal leaves the link in place.
  std::filesystem::create_symlink("../target.txt", "Sub/pp.pp");
  EXPECT_EQ(ErrorOf([] { CreateFreshFile("Sub/pp.pp"); }), "File access denied");
  EXPECT_TRUE(std::filesystem::is_symlink("Sub/pp.pp"));
}

// Names are resolved in any case before the inodes are compared. A missing file does not count as
// the same file as itself.
TEST(FilesTest, SameFileMeansTheSameInode) {
  ScopedWorkDir dir;
  WriteBytes("pp.pp", "x");
  WriteBytes("copy.txt", "x");
  std::filesystem::create_hard_link("pp.pp", "Kraj.out");
  EXPECT_TRUE(SameFile("KRAJ.OUT", "pp.pp"));
  EXPECT_FALSE(SameFile("copy.txt", "pp.pp"));
  EXPECT_FALSE(SameFile("missing.txt", "missing.txt"));
}

// Only strictly valid UTF-8 is counted in characters. Cut-short, overlong, surrogate,
// above-U+10FFFF and badly continued sequences fail, and each byte then counts as one. For
// example, 27 'k' plus a two-byte character plus ".exe" is 33 bytes but shows as 32.
TEST(FilesTest, NamesCountInTheCharactersTheyShowAs) {
  struct Case {
    std::string name;
    bool utf8;
    size_t shown;
  } cases[] = {
      {"prog.exe", true, 8},
      {"\xc3\xbaloha.exe", true, 9},             // "úloha.exe" in UTF-8
      {"\xfaloha.exe", false, 9},                 // "úloha.exe" in the system's code page
      {std::string(27, 'k') + "\xc3\xba.exe", true, 32},
      {"\xe2\x82\xac", true, 1},                  // a three-byte character
      {"\xf0\x9f\x98\x80", true, 1},             // a four-byte character
      {"\xc3", false, 1},                         // cut short
      {"\xc0\xaf", false, 2},                     // overlong
      {"\xed\xa0\x80", false, 3},                 // a surrogate
      {"\xf4\x90\x80\x80", false, 4},             // past U+10FFFF
      {"\xe2\x82x", false, 3},                    // a bad continuation
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8(c.name), c.utf8) << c.name;
    EXPECT_EQ(ShownNameLength(c.name), c.shown) << c.name;
  }
}

}  // namespace
