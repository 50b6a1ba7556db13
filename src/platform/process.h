#pragma once
// Candidate programs run as separate processes: started by file name from the
// working directory (never through a shell), each in a process group of its
// own, waited for at most a time limit, and ended together with every process
// it started, so nothing of a candidate outlives its run and no zombie stays.

#include <sys/types.h>

#include <cstdint>
#include <string>

struct TProcessInformation {
  pid_t pid = -1;     // also the id of the program's process group; -1: nothing started
  int pidfd = -1;     // becomes readable when the program ends; -1 when unavailable
  bool reaped = false;
};

/// Starts the program file `name` of the working directory (found ignoring letter
/// case) without arguments, argv[0] = name, with the environment and working
/// directory of this process. Returns false when it cannot be started, including
/// a name holding "/" (a program outside the working directory).
bool CreateProcess(const std::string& name, TProcessInformation& info);

/// Waits until the program has ended, at most timeoutMs milliseconds (0: no wait).
/// True when it has ended; at once true when nothing was started.
bool WaitForProcess(TProcessInformation& info, int32_t timeoutMs);

/// Kills the program's whole process group and reaps the program and the
/// members this process adopted. True exactly when the program itself was still
/// running. The group is killed even when the program had ended, so a child it
/// left behind does not run on.
bool TerminateProcess(TProcessInformation& info);

/// Releases the record: kills and reaps what still runs, closes the handle.
void CloseProcess(TProcessInformation& info);
