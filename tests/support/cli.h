#pragma once
// Runs the command-line program as a user would, in the current directory,
// and returns its exit status and what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/workdir.h"

struct CliResult {
  int status;
  std::string out, err;
};

inline CliResult RunCli(const std::string& args) {
  std::string command = std::string("'") + BELVIK_CLI + "' " + args + " >cli.out 2>cli.err";
  int raw = std::system(command.c_str());
  CliResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes("cli.out"), ReadBytes("cli.err")};
  std::filesystem::remove("cli.out");
  std::filesystem::remove("cli.err");
  return result;
}
