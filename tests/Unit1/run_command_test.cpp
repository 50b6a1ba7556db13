// The run command's core: the limit text, the command line made from a listed
// name, the 32-character line, the limit, the recorded run time and the
// facts of how the program ended.

#include "Unit1/run_command.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>

#include "../support/fixtures.h"
#include "../support/workdir.h"
#include "Unit1/prepare_command.h"
#include "Unit1/unit1.h"
#include "common/codepage.h"
#include "common/errors.h"

namespace {

namespace fs = std::filesystem;

// CandidateRunTime is a fraction of a day; multiplying by this gives milliseconds.
constexpr double kMsPerDay = 86400000.0;

// Returns the RunError message, or "" when the run raised nothing. RunCandidate's own result is
// thrown away.
std::string RangeMessage(const std::string& item, int32_t limit) {
  try {
    RunCandidate(item, limit);
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

// A leading blank is accepted. A trailing blank, a comma, an empty text or a non-number gives
// 1000. "$" and "0x" read hexadecimal ("$9C4" is 2500), and negative values and zero are kept as
// they are.
TEST(RunCommand, TimeLimitText) {
  struct Case {
    const char* text;
    int32_t limit;
  } cases[] = {{"2500", 2500}, {" 2500", 2500}, {"2500 ", 1000}, {"2,5", 1000}, {"", 1000},
               {"_Mlyn.Pec", 1000}, {"$9C4", 2500}, {"0x10", 16}, {"-5", -5}, {"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.limit, TimeLimitFromText(c.text)) << '"' << c.text << '"';
}

// The extension ends up as lowercase ".exe". A name with several dots keeps only the part before
// the first one, and a name without a dot gets ".exe" appended.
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

// 28 characters plus ".exe" make exactly 32 and the writer runs, leaving "Kraj.out". 29 characters
// make 33, and the run is refused before it starts.
TEST(RunCommand, CommandLineOfAtMost32Characters) {
  ScopedWorkDir dir;
  std::string name28(28, 'n');
  InstallFixture("writer", name28 + ".exe");
  EXPECT_FALSE(RunCandidate(name28 + ".exe", 5000));
  EXPECT_TRUE(fs::exists("Kraj.out"));

  // A marker value; the refused run must leave it untouched.
  CandidateRunTime = 0.25;
  std::string name29(29, 'n');
  InstallFixture("writer", name29 + ".exe");
  // Removed so that its absence afterwards proves the second program never started.
  fs::remove("Kraj.out");
  EXPECT_EQ("Range check error", RangeMessage(name29 + ".exe", 5000));
  EXPECT_FALSE(fs::exists("Kraj.out"));  // nothing started
  EXPECT_EQ(0.25, CandidateRunTime);

  // Characters as the name shows them count, not bytes: "ú" is two bytes in UTF-8.
  const std::string utf28 = std::string(27, 'k') + "\xc3\xba", utf29 = std::string(28, 'k') + "\xc3\xba";
  // utf28 is 27 'k' plus "ú": 28 characters in 29 bytes, so 32 characters with ".exe", which is
  // accepted. utf29 comes to 33 characters and is refused.
  InstallFixture("writer", utf28 + ".exe");
  InstallFixture("writer", utf29 + ".exe");
  EXPECT_FALSE(RunCandidate(utf28 + ".exe", 5000));
  EXPECT_TRUE(fs::exists("Kraj.out"));
  EXPECT_EQ("Range check error", RangeMessage(utf29 + ".exe", 5000));
}

// A negative limit gets the same error as an over-long line: nothing starts and no time is
// recorded.
TEST(RunCommand, NegativeLimitIsRefusedBeforeTheStart) {
  ScopedWorkDir dir;
  InstallFixture("writer", "writer.exe");
  CandidateRunTime = 0.25;
  EXPECT_EQ("Range check error", RangeMessage("writer.exe", -5));
  EXPECT_FALSE(fs::exists("Kraj.out"));
  EXPECT_EQ(0.25, CandidateRunTime);
}

// RunCandidate returns true only when the limit stops the program. A program that ends by itself
// or never starts returns false, and every one of these runs records a time.
TEST(RunCommand, RunTimeIsRecordedInDays) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  InstallFixture("endless", "endless.exe");

  EXPECT_FALSE(RunCandidate("quick.exe", 5000));
  EXPECT_GT(CandidateRunTime, 0);
  EXPECT_LT(CandidateRunTime * kMsPerDay, 1000);

  // Stopped at 150 ms, so the recorded time is at least the limit, and less than a second more.
  EXPECT_TRUE(RunCandidate("endless.exe", 150));
  EXPECT_GE(CandidateRunTime * kMsPerDay, 150);
  EXPECT_LT(CandidateRunTime * kMsPerDay, 1150);

  // A program that cannot start still records a time, and it is a short one.
  EXPECT_FALSE(RunCandidate("missing.exe", 5000));
  EXPECT_LT(CandidateRunTime * kMsPerDay, 100);
}

// Every run leaves its facts, a prepare forgets them; a refused run keeps the last.
TEST(RunCommand, LastRunFactsAreSetByEveryRun) {
  ScopedWorkDir dir;
  InstallFixture("ending", "segv.exe");
  InstallFixture("endless", "endless.exe");
  // A crash by signal is a normal false return, with its signal number kept.
  EXPECT_FALSE(RunCandidate("segv.exe", 5000));
  EXPECT_EQ(TRunOutcome::Signaled, LastRunFacts.Outcome);
  EXPECT_EQ(SIGSEGV, LastRunFacts.Signal);
  // A refused run throws and leaves the previous facts standing.
  EXPECT_THROW(RunCandidate("segv.exe", -1), RunError);
  EXPECT_EQ(TRunOutcome::Signaled, LastRunFacts.Outcome);
  EXPECT_TRUE(RunCandidate("endless.exe", 50));
  EXPECT_EQ(TRunOutcome::TimeLimit, LastRunFacts.Outcome);
  EXPECT_FALSE(RunCandidate("missing.exe", 5000));
  EXPECT_EQ(TRunOutcome::NotStarted, LastRunFacts.Outcome);
  EXPECT_EQ(ENOENT, LastRunFacts.StartErrno);
  // Preparing the input clears the facts to NotStarted with errno 0, and cleared facts produce no
  // lines.
  PrepareInput(0);
  EXPECT_EQ(TRunOutcome::NotStarted, LastRunFacts.Outcome);
  EXPECT_EQ(0, LastRunFacts.StartErrno);
  EXPECT_TRUE(RunFactsLines(LastRunFacts).empty());
}

// The ending line comes first and the CPU line second. A zero exit code and a time limit add no
// ending line. A failed start gives only its reason and no CPU line, and errno 0 gives no lines at
// all. A signal without its own text shows only its number and name, an errno without a text shows
// its number, and a compile error gives just its own line.
TEST(RunCommand, RunFactsLinesInSlovak) {
  // CpuUs and PeakKiB are the same in every case, so each CPU line is the same text: 12499 µs is
  // shown as 12 ms.
  auto facts = [](TRunOutcome outcome, int exitCode, int signal, int error) {
    TRunFacts f;
    f.Outcome = outcome;
    f.ExitCode = exitCode;
    f.Signal = signal;
    f.StartErrno = error;
    f.CpuUs = 12499;
    f.PeakKiB = 3456;
    return f;
  };
  const std::string cpu = "Čas CPU: 12 ms, pamäť: 3456 KiB.";
  struct Case {
    TRunFacts facts;
    std::vector<std::string> lines;  // UTF-8 here; the lines themselves are Windows-1250
  } cases[] = {
      {facts(TRunOutcome::Exited, 0, 0, 0), {cpu}},
      {facts(TRunOutcome::Exited, 3, 0, 0), {"Program skončil s kódom 3.", cpu}},
      {facts(TRunOutcome::Signaled, 0, SIGSEGV, 0),
       {"Program ukončil signál 11 (SIGSEGV, neplatný prístup do pamäte).", cpu}},
      {facts(TRunOutcome::Signaled, 0, SIGFPE, 0),
       {"Program ukončil signál 8 (SIGFPE, chyba výpočtu, napríklad delenie nulou).", cpu}},
      {facts(TRunOutcome::Signaled, 0, SIGWINCH, 0), {"Program ukončil signál 28 (SIGWINCH).", cpu}},
      {facts(TRunOutcome::TimeLimit, 0, 0, 0), {cpu}},
      {facts(TRunOutcome::MemoryLimit, 0, 0, 0), {"Program prekročil limit pamäte.", cpu}},
      {facts(TRunOutcome::NotStarted, 0, 0, ENOENT), {"Program sa nepodarilo spustiť: súbor neexistuje."}},
      {facts(TRunOutcome::NotStarted, 0, 0, EACCES), {"Program sa nepodarilo spustiť: súbor nie je spustiteľný."}},
      {facts(TRunOutcome::NotStarted, 0, 0, ENOEXEC), {"Program sa nepodarilo spustiť: súbor nemá platný formát."}},
      {facts(TRunOutcome::NotStarted, 0, 0, ENOMEM), {"Program sa nepodarilo spustiť: chyba systému 12."}},
      {facts(TRunOutcome::NotStarted, 0, 0, 0), {}},
      {facts(TRunOutcome::CompileError, 0, 0, 0), {"Program sa nepodarilo preložiť."}},
  };
  // The lines are converted from Windows-1250 to UTF-8 so they can be compared with the UTF-8
  // literals above.
  for (const Case& c : cases) {
    SCOPED_TRACE(OutcomeName(c.facts.Outcome));
    std::vector<std::string> lines;
    for (const std::string& line : RunFactsLines(c.facts)) lines.push_back(CentralEuropeanToUtf8(line));
    EXPECT_EQ(c.lines, lines);
  }
  // The bytes themselves, as the views and files of the bench hold them.
  EXPECT_EQ("Program skon\xE8il s k\xF3" "dom 3.", RunFactsLines(facts(TRunOutcome::Exited, 3, 0, 0))[0]);
}

// The limit appears as given in ms, and zero is no exception.
TEST(RunCommand, TimeLimitLine) {
  EXPECT_EQ("Prekroceny TimeLimit: 1000 msec", TimeLimitLine(1000));
  EXPECT_EQ("Prekroceny TimeLimit: 0 msec", TimeLimitLine(0));
}

}  // namespace
