// belvik-cli input TEST [--code CODE]: writes the input file of a stored test.

#include "cli/cli.h"
#include "common/numtext.h"
#include "u110/testsets.h"

namespace {

int RunInput(const std::vector<std::string>& given);
const CliCommand kInput = {"input", "TEST [--code CODE]", &RunInput};
const bool registered = RegisterCommand(kInput);

int RunInput(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  if (!TakeCodeOption(args) || args.size() != 1) return UsageError(kInput);
  int32_t test = 0;
  if (!TextToInt(args[0], test) || test < 1 || test > 3) return UsageError(kInput);
  WriteTestInput(test - 1);
  return 0;
}

}  // namespace
