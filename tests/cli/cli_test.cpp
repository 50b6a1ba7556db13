// The command-line program run as a user would: in a directory of its own,
// checking exit status, standard error and the files it leaves.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/cli.h"

namespace {

// Seven cases cover every stored set: tests 1 to 3 without a code, the same three with the code,
// and a code that does not match, which writes the same set as plain test 3 (first line "11 2.2").
TEST(CliTest, InputWritesEachStoredSet) {
  ScopedWorkDir dir;
  // Clearing the variable means only the --code argument can select a set, whatever the shell that
  // runs the suite has set.
  unsetenv("BELVIK_ACCESS_CODE");
  struct Case {
    const char* args;
    const char* firstLine;
  } cases[] = {{"input 1", "7 2.5\r\n"},           {"input 2", "5 1.5\r\n"},
               {"input 3", "11 2.2\r\n"},          {"input 1 --code _Mlyn.Pec", "11 1.6\r\n"},
               {"input 2 --code _Mlyn.Pec", "13 0.9\r\n"}, {"input 3 --code _Mlyn.Pec", "87 2.4\r\n"},
               {"input 3 --code wrong", "11 2.2\r\n"}};
  for (const Case& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.args << r.err;
    std::string file = ReadBytes("VSTUP.IN");
    // Only a prefix as long as the expected first line is compared, so the rest of each set is
    // left unchecked.
    EXPECT_EQ(file.substr(0, std::string(c.firstLine).size()), c.firstLine) << c.args;
    // Every set has 25 line ends, whichever test and code chose it.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 25) << c.args;
  }
}

// Status 2 with a usage text on standard error covers a missing or unknown command, a missing,
// out-of-range (0, 4) or non-numeric test number, a --code with no value, and surplus arguments to
// reference.
TEST(CliTest, UsageErrorsExitWithTwo) {
  ScopedWorkDir dir;
  for (const char* args : {"", "nonsense", "input", "input 4", "input 0", "input x", "input 1 --code",
                           "reference a b"}) {
    CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
  }
}

// Help and version are answers, not mistakes: standard output and status 0.
TEST(CliTest, HelpAndVersionGoToStandardOutput) {
  ScopedWorkDir dir;
  CliResult all = RunCli("--help");
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err, "");
  // rfind with position 0 only matches at the start, so this checks the usage line is first.
  EXPECT_EQ(all.out.rfind("usage: belvik-cli COMMAND [ARGS]\n", 0), 0u) << all.out;
  for (const char* command : {"input", "reference", "evaluate", "run", "check"})
    EXPECT_NE(all.out.find(std::string("\n  belvik-cli ") + command + " "), std::string::npos) << command;
  EXPECT_EQ(RunCli("-h").out, all.out);

  // A command's own help is printed even when program names or other flags come before --help or
  // -h.
  struct Case {
    const char* args;
    const char* out;
  } cases[] = {
      {"input --help", "usage: belvik-cli input TEST [--code CODE]\n"},
      {"run writer.exe --help", "usage: belvik-cli run PROGRAM [--test N] [--limit MS] [--code CODE]\n"},
      {"check writer.exe --json --help", "usage: belvik-cli check PROGRAM [--test N] [--limit MS] [--code CODE] [--json]\n"},
      {"evaluate -h", "usage: belvik-cli evaluate [--test N] [--code CODE]\n"},
      {"--version", "belvik-cli " BELVIK_VERSION "\n"},
  };
  for (const Case& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
  // Asking for help does nothing else.
  EXPECT_FALSE(std::filesystem::exists("VSTUP.IN"));
}

// The reference still fails with status 1, yet "pp.pp" is left holding exactly its two header
// lines.
TEST(CliTest, ReferenceWithoutInputReportsFileNotFound) {
  ScopedWorkDir dir;
  CliResult r = RunCli("reference");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "File not found.\n");
  EXPECT_EQ(ReadBytes("pp.pp"), "MENO: Novy Ziak 1A G.Obec\r\na) Kocurkovsky programatorsky institut.\r\n");
}

TEST(CliTest, ReferenceWritesTheNamedFile) {
  ScopedWorkDir dir;
  // ASSERT stops the test here, because without an input file the reference would fail as in the
  // test above.
  ASSERT_EQ(RunCli("input 2").status, 0);
  CliResult r = RunCli("reference out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes("out.txt").rfind("MENO: Novy Ziak 1A G.Obec\r\n", 0), 0u);
}

}  // namespace
