// belvik-cli run PROGRAM [--test N] [--limit MS] [--code CODE]: writes the
// input of test N and runs PROGRAM under the limit, as the window's run command.
// belvik-cli check PROGRAM [--test N] [--limit MS] [--code CODE] [--json]:
// prepare, run and evaluate in one process; prints the run report with the
// measured times, then the missing and unmatched lines per task; with --json
// one JSON object with all of it instead. A missing "Kraj.out" prints the
// evaluator's two lines (or the object without scores) and exits with status 3.

#include <cstdio>

#include "Unit1/evaluate_command.h"
#include "Unit1/plain_view.h"
#include "Unit1/prepare_command.h"
#include "Unit1/run_command.h"
#include "Unit1/unit1.h"
#include "cli/check_details.h"
#include "cli/cli.h"
#include "common/codepage.h"
#include "common/real.h"
#include "u110/testsets.h"

namespace {

int RunRun(const std::vector<std::string>& given);
int RunCheck(const std::vector<std::string>& given);
const CliCommand kRun = {"run", "PROGRAM [--test N] [--limit MS] [--code CODE]", &RunRun};
const CliCommand kCheck = {"check", "PROGRAM [--test N] [--limit MS] [--code CODE] [--json]", &RunCheck};
const bool registered = RegisterCommand(kRun) && RegisterCommand(kCheck);

struct RunOptions {
  std::string program;
  int testIndex = 0;
  std::string limitText = "1000";  // what the window's limit field starts with
};

bool TakeRunOptions(const std::vector<std::string>& given, RunOptions& options) {
  std::vector<std::string> args = given;
  bool limitGiven = false;
  if (!TakeTestOption(args, options.testIndex) || !TakeCodeOption(args) ||
      !TakeOption(args, "--limit", options.limitText, limitGiven) || args.size() != 1)
    return false;
  options.program = args[0];
  return true;
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// The run's own lines are the bench's words to the user: in UTF-8 for a terminal.
void PrintRunLines(const TPlainView& richEdit1) {
  for (const std::string& line : richEdit1.Lines) PrintLine(CentralEuropeanToUtf8(line));
}

// The run command's steps after the limit: input written, program run and
// timed; the time-limit line and how the program ended go to the view as in
// the window.
void RunStep(const RunOptions& options, TTextView& richEdit1) {
  TimeLimit = TimeLimitFromText(options.limitText);
  WriteTestInput(options.testIndex);
  if (RunCandidate(options.program, TimeLimit)) richEdit1.AppendLine(TimeLimitLine(TimeLimit));
  for (const std::string& line : RunFactsLines(LastRunFacts)) richEdit1.AppendLine(line);
}

int RunRun(const std::vector<std::string>& given) {
  RunOptions options;
  if (!TakeRunOptions(given, options)) return UsageError(kRun);
  TPlainView richEdit1;
  RunStep(options, richEdit1);
  std::printf("run time: %.3f ms\n", double(CandidateRunTime * 86400000.0));
  PrintRunLines(richEdit1);
  return 0;
}

int RunCheck(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  bool json = TakeFlag(args, "--json");
  RunOptions options;
  if (!TakeRunOptions(args, options)) return UsageError(kCheck);
  TPlainView richEdit1, richEdit2, memo2;
  PrepareInput(options.testIndex);
  RunStep(options, richEdit1);
  if (!json) PrintRunLines(richEdit1);
  richEdit1.Clear();
  TScoreDetail detail;
  bool scored = EvaluateCommand(options.testIndex, richEdit1, richEdit2, memo2, &detail);
  if (json) {
    PrintLine(CheckJson({options.program, options.testIndex + 1, LastRunFacts, scored ? &detail : nullptr}));
    return scored ? 0 : 3;
  }
  if (!scored) {
    for (const std::string& line : richEdit1.Lines) PrintLine(line);
    return 3;
  }
  for (const std::string& line : memo2.Lines) PrintLine(line);
  for (const std::string& line : DetailLines(detail)) PrintLine(line);
  return 0;
}

}  // namespace
