/*
 * Starts the chosen candidate program under a time limit and turns what happened to it into lines
 * for the window. RunCandidate builds the command line from the list item and deletes any leftover
 * reference file. It then starts and waits for the program, stores its time and run facts in the
 * shared CandidateRunTime and LastRunFacts, and closes the process. RunFactsLines describes those
 * facts in Slovak and passes each line through ToCentralEuropean.
 */
#include "Unit1/run_command.h"

#include <signal.h>
#include <string.h>

#include <cerrno>

#include "Unit1/evaluate_command.h"
#include "Unit1/unit1.h"
#include "common/codepage.h"
#include "common/errors.h"
#include "common/numtext.h"
#include "platform/clock.h"
#include "platform/files.h"

// Kept between runs, so the next RunCandidate can close whatever an earlier run left open before
// it reuses the record.
TProcessInformation ProcessInformation;

namespace {

// Used whenever the edit's text does not convert to an integer.
constexpr int32_t kDefaultTimeLimit = 1000;
// The command line buffer holds 33 bytes: the name and its terminating zero.
constexpr size_t kCommandLineChars = 32;
// Erasing up to this many characters from the first dot drops the list item's extension.
constexpr size_t kCutChars = 99;

// What the usual signals mean to an examinee.
struct TSignalText {
  int signal;
  const char* meaning;
};
constexpr TSignalText kSignalTexts[] = {
    {SIGHUP, "odpojenie terminálu"},
    {SIGINT, "prerušenie z klávesnice"},
    {SIGQUIT, "ukončenie z klávesnice"},
    {SIGILL, "neplatná inštrukcia"},
    {SIGTRAP, "ladiaca pasca"},
    {SIGABRT, "program sa sám prerušil"},
    {SIGBUS, "chyba zbernice"},
    {SIGFPE, "chyba výpočtu, napríklad delenie nulou"},
    {SIGKILL, "násilné ukončenie"},
    {SIGUSR1, "signál používateľa"},
    {SIGSEGV, "neplatný prístup do pamäte"},
    {SIGUSR2, "signál používateľa"},
    {SIGPIPE, "zápis do zatvorenej rúry"},
    {SIGALRM, "budík"},
    {SIGTERM, "žiadosť o ukončenie"},
    {SIGXCPU, "prekročený limit času CPU"},
    {SIGXFSZ, "prekročená najväčšia veľkosť súboru"},
    {SIGSYS, "neplatné systémové volanie"},
};

// Signal 11 gives "Program ukončil signál 11 (SIGSEGV, neplatný prístup do pamäte)."; a signal
// without an abbreviation gets only its number.
std::string SignalLine(int signal) {
  std::string text = "Program ukončil signál " + IntText(signal);
  const char* abbrev = sigabbrev_np(signal);
  if (abbrev != nullptr) {
    text += std::string(" (SIG") + abbrev;
    for (const TSignalText& s : kSignalTexts) {
      if (s.signal == signal) text += std::string(", ") + s.meaning;
    }
    text += ")";
  }
  return text + ".";
}

std::string StartFailureLine(int error) {
  std::string why;
  switch (error) {
    case ENOENT:
    case ENOTDIR: why = "súbor neexistuje"; break;
    case EACCES:
    case EPERM:
    case EISDIR: why = "súbor nie je spustiteľný"; break;
    case ENOEXEC:
    case ELIBBAD: why = "súbor nemá platný formát"; break;
    case ETXTBSY: why = "súbor je práve otvorený na zápis"; break;
    default: why = "chyba systému " + IntText(error);
  }
  return "Program sa nepodarilo spustiť: " + why + ".";
}

// Microseconds to milliseconds, halves rounded up for non-negative values: 1499 gives 1 and 1500
// gives 2.
int64_t RoundedThousandths(int64_t value) { return (value + 500) / 1000; }

}  // namespace

int32_t TimeLimitFromText(const std::string& text) {
  int32_t value = 0;
  return TextToInt(text, value) ? value : kDefaultTimeLimit;
}

// "test.v2.exe" loses everything from its first dot, so it gives "test.exe"; a name without a dot
// just gets ".exe" appended.
std::string CommandLineName(const std::string& listItem) {
  std::string name = listItem;
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot, kCutChars);
  return name + ".exe";
}

bool RunCandidate(const std::string& listItem, int32_t timeLimit) {
  std::string commandLine = CommandLineName(listItem);
  // Counted in characters as the list shows the name, not in bytes.
  if (ShownNameLength(commandLine) > kCommandLineChars) ThrowRangeCheck();
  // A negative limit is no wait time; refuse it before a program runs unwatched.
  if (timeLimit < 0) ThrowRangeCheck();
  // Releases any process an earlier run left before the shared record is filled again.
  CloseProcess(ProcessInformation);
  // An evaluation without a result file leaves the reference answers behind;
  // the program must not find them to hand them in as its own.
  if (FileExists(kReferenceName)) DeleteFile(kReferenceName);
  double start = MonotonicNow();
  CreateProcess(commandLine, ProcessInformation);  // a failed start ends "at once"
  WaitForProcess(ProcessInformation, timeLimit);
  CandidateRunTime = MonotonicNow() - start;
  // True means the program was still running at the limit, and the window then adds the time-limit
  // line.
  bool exceeded = TerminateProcess(ProcessInformation);
  // Copied out before the close, so the window and the prepare command see this run's facts
  // afterwards.
  LastRunFacts = ProcessInformation.facts;
  CloseProcess(ProcessInformation);
  return exceeded;
}

std::string TimeLimitLine(int32_t timeLimit) { return "Prekroceny TimeLimit: " + IntText(timeLimit) + " msec"; }

std::vector<std::string> RunFactsLines(const TRunFacts& facts) {
  std::vector<std::string> lines;
  switch (facts.Outcome) {
    case TRunOutcome::NotStarted:
      // A zero errno means no start failure is recorded, so no line is added.
      if (facts.StartErrno != 0) lines.push_back(StartFailureLine(facts.StartErrno));
      break;
    case TRunOutcome::CompileError: lines.push_back("Program sa nepodarilo preložiť."); break;
    case TRunOutcome::Exited:
      if (facts.ExitCode != 0) lines.push_back("Program skončil s kódom " + IntText(facts.ExitCode) + ".");
      break;
    case TRunOutcome::Signaled: lines.push_back(SignalLine(facts.Signal)); break;
    case TRunOutcome::MemoryLimit: lines.push_back("Program prekročil limit pamäte."); break;
    case TRunOutcome::TimeLimit: break;  // the time-limit line says it
  }
  // A program that never started or failed to compile has no CPU time or memory figures to report.
  if (facts.Outcome != TRunOutcome::NotStarted && facts.Outcome != TRunOutcome::CompileError) {
    lines.push_back("Čas CPU: " + IntText(RoundedThousandths(facts.CpuUs)) + " ms, pamäť: " +
                    IntText(facts.PeakKiB) + " KiB.");
  }
  for (std::string& line : lines) line = ToCentralEuropean(line);
  return lines;
}
