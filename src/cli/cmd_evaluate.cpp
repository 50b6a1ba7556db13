// belvik-cli evaluate [--test N] [--code CODE]: the evaluate command without a
// window. The run report goes to standard output; the files end as after the
// window's command. A missing "Kraj.out" prints the evaluator's two lines and
// exits with status 3.

#include <cstdio>

#include "Unit1/evaluate_command.h"
#include "Unit1/plain_view.h"
#include "cli/cli.h"

namespace {

int RunEvaluate(const std::vector<std::string>& given);
const CliCommand kEvaluate = {"evaluate", "[--test N] [--code CODE]", &RunEvaluate};
const bool registered = RegisterCommand(kEvaluate);

// The result files are not shown on the command line; only lines appended to
// the view are kept, so a large candidate file is never held in memory.
struct TAppendOnlyView : TTextView {
  std::vector<std::string> Lines;
  void Clear() override { Lines.clear(); }
  void AppendLine(const std::string& line) override { Lines.push_back(line); }
  void LoadFromFile(const std::string&) override { Lines.clear(); }
};

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
}

int RunEvaluate(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  int testIndex = 0;
  if (!TakeTestOption(args, testIndex) || !TakeCodeOption(args) || !args.empty()) return UsageError(kEvaluate);
  TAppendOnlyView richEdit1, richEdit2;
  TPlainView memo2;
  if (!EvaluateCommand(testIndex, richEdit1, richEdit2, memo2)) {
    PrintLines(richEdit1.Lines);
    return 3;
  }
  PrintLines(memo2.Lines);
  return 0;
}

}  // namespace
