// belvik-cli reference [OUT]: the reference answers for the input file of the
// current directory.

#include "cli/cli.h"
#include "u110/reference.h"

namespace {

int RunReferenceCommand(const std::vector<std::string>& args);
const CliCommand kReference = {"reference", "[OUT]  (default pp.pp)", &RunReferenceCommand};
const bool registered = RegisterCommand(kReference);

int RunReferenceCommand(const std::vector<std::string>& args) {
  if (args.size() > 1 || (args.size() == 1 && (args[0].empty() || args[0][0] == '-'))) return UsageError(kReference);
  RunReference(args.empty() ? "pp.pp" : args[0]);
  return 0;
}

}  // namespace
