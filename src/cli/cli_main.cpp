/*
 * Holds the command table and the entry point of belvik-cli. Each command source registers itself
 * through a namespace-scope initializer that fills the map in Commands(). main picks the command
 * by its first argument and hands it the remaining arguments, which the option helpers edit in
 * place by erasing what they recognise.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>

#include "cli/cli.h"
#include "common/errors.h"
#include "common/numtext.h"
#include "u110/testsets.h"

namespace {

// A function-local static, so the map exists whenever a registering initializer in another source
// first calls it, whatever the order of initialization across sources.
std::map<std::string, CliCommand>& Commands() {
  static std::map<std::string, CliCommand> commands;
  return commands;
}

// The whole usage: to standard output when asked for, to standard error after a mistake.
void PrintUsage(FILE* out) {
  std::fprintf(out, "usage: belvik-cli COMMAND [ARGS]\n       belvik-cli --help | --version\ncommands:\n");
  for (const auto& [name, command] : Commands()) std::fprintf(out, "  belvik-cli %s %s\n", name.c_str(), command.usage);
  std::fprintf(out, "Every command works in the current directory; 'belvik-cli COMMAND --help' shows one.\n");
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--help") != args.end() ||
         std::find(args.begin(), args.end(), "-h") != args.end();
}

}  // namespace

bool RegisterCommand(const CliCommand& command) {
  // A second command of the same name replaces the first.
  Commands()[command.name] = command;
  return true;
}

int UsageError(const CliCommand& command) {
  std::fprintf(stderr, "usage: belvik-cli %s %s\n", command.name, command.usage);
  return 2;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

// Only the first occurrence is taken; an absent option leaves value untouched and returns true
// with present false, while the name as the last argument fails.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value, bool& present) {
  present = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) return false;
    value = args[i + 1];
    present = true;
    args.erase(args.begin() + i, args.begin() + i + 2);
    return true;
  }
  return true;
}

bool TakeTestOption(std::vector<std::string>& args, int& testIndex) {
  std::string text;
  bool present = false;
  // testIndex becomes zero-based: absent gives 0, "--test 3" gives 2.
  testIndex = 0;
  if (!TakeOption(args, "--test", text, present)) return false;
  if (!present) return true;
  int32_t test = 0;
  if (!TextToInt(text, test) || test < 1 || test > 3) return false;
  testIndex = test - 1;
  return true;
}

bool TakeCodeOption(std::vector<std::string>& args) {
  std::string code;
  bool present = false;
  if (!TakeOption(args, "--code", code, present)) return false;
  // A wrong code is no error, as in the window: the first group stays in force.
  if (present) EnterAccessCode(code);
  return true;
}

int main(int argc, char** argv) {
  std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("belvik-cli %s\n", BELVIK_VERSION);
    return 0;
  }
  auto it = Commands().find(first);
  if (it == Commands().end()) {
    PrintUsage(stderr);
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  // Help anywhere among the arguments wins over running the command.
  if (AsksForHelp(args)) {
    std::printf("usage: belvik-cli %s %s\n", it->second.name, it->second.usage);
    return 0;
  }
  try {
    return it->second.run(args);
  } catch (const RunError& e) {
    std::fprintf(stderr, "%s.\n", e.what());
    return 1;
  }
}
