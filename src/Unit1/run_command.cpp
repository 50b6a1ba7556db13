#include "Unit1/run_command.h"

#include "Unit1/unit1.h"
#include "common/errors.h"
#include "common/numtext.h"
#include "platform/clock.h"
#include "platform/files.h"

TProcessInformation ProcessInformation;

namespace {

constexpr int32_t kDefaultTimeLimit = 1000;
// The command line buffer holds 33 bytes: the name and its terminating zero.
constexpr size_t kCommandLineChars = 32;
constexpr size_t kCutChars = 99;

}  // namespace

int32_t TimeLimitFromText(const std::string& text) {
  int32_t value = 0;
  return TextToInt(text, value) ? value : kDefaultTimeLimit;
}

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
  CloseProcess(ProcessInformation);
  double start = MonotonicNow();
  CreateProcess(commandLine, ProcessInformation);  // a failed start ends "at once"
  WaitForProcess(ProcessInformation, timeLimit);
  CandidateRunTime = MonotonicNow() - start;
  bool exceeded = TerminateProcess(ProcessInformation);
  CloseProcess(ProcessInformation);
  return exceeded;
}

std::string TimeLimitLine(int32_t timeLimit) { return "Prekroceny TimeLimit: " + IntText(timeLimit) + " msec"; }
