#pragma once
// The command-line front: a table of commands over the same core as the
// window. Each command lives in its own source and registers itself; a
// RunError thrown by a command is printed with a full stop and exits 1, a
// usage error prints the usage to standard error and exits 2. "--help" prints
// the usage to standard output and exits 0, "--version" the version.

#include <string>
#include <vector>

struct CliCommand {
  const char* name;
  const char* usage;  // arguments after the command name
  int (*run)(const std::vector<std::string>& args);
};

bool RegisterCommand(const CliCommand& command);

/// Prints the command's usage to standard error; returns the usage exit status 2.
int UsageError(const CliCommand& command);

/// Options shared by several commands: "--test N" (1..3) and "--code CODE".
/// Removes what it recognises from args; returns false on a malformed value.
bool TakeTestOption(std::vector<std::string>& args, int& testIndex);
bool TakeCodeOption(std::vector<std::string>& args);
/// Takes the flag "--NAME" out of args; returns whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
/// Takes "--NAME VALUE" out of args; returns false when the value is missing.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value, bool& present);
