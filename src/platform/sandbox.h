#pragma once
// One graded run, contained. A small supervisor program starts the candidate in
// its scratch folder, times it from just before the start to its end, ends it
// at the time limit or when the memory of everything it started passes the
// limit, then ends and reaps every process it left and reports the run's facts
// through a pipe. With isolation the supervisor itself runs inside bubblewrap:
// own PID, network, IPC and user namespaces, the system read-only, the scratch
// folder as the only writable place, nothing else of the machine visible.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"

struct TSandboxLimits {
  int32_t TimeMs = 1000;
  int64_t MemoryKiB = 256 * 1024;  // resident memory of all the run's processes together
  int64_t FileBytes = 64 << 20;    // largest file it may write, standard output included
};

struct TSandboxJob {
  std::string Folder;             // absolute path of the scratch folder, the working directory
  std::string Program;            // a file of the folder, or an absolute path (a compiler)
  std::vector<std::string> Args;  // after argv[0], which is Program's file name
  std::string OutputFile;         // standard output and error go here (outside the folder)
  std::string ErrorFile;
  TSandboxLimits Limits;
  bool Isolated = true;  // false: scratch folder and process kill only
};

/// A started run: the supervisor (or bubblewrap around it) and the report pipe.
struct TSandboxRun {
  pid_t Pid = -1;
  int Pidfd = -1;   // readable when the supervisor has ended
  int Report = -1;  // read end of the facts pipe
  std::string Text; // what has been read of the report
  int Info = -1;    // bubblewrap's information pipe: the sandbox's first process
};

/// Why isolated runs cannot be made on this machine (what to install or
/// enable), or empty when they can. Tries bubblewrap once.
std::string SandboxProblem();

/// The supervisor program: found beside the running program.
std::string SupervisorPath();

/// Starts the job. The run's standard input is empty. Throws RunError when the
/// supervisor cannot be started (a fault of the bench, not of the program).
TSandboxRun StartSandboxed(const TSandboxJob& job, const std::string& supervisor);

/// Reads what the report pipe holds without blocking; true once the pipe is closed.
bool DrainReport(TSandboxRun& run);

/// Waits for the supervisor, reaps it and returns the facts it reported. A
/// supervisor that reported nothing (killed from outside) gives NotStarted.
TRunFacts FinishSandboxed(TSandboxRun& run);

/// Ends the program and everything it started now (the bench is stopping);
/// once FinishSandboxed has reaped the run, none of its processes is left.
void StopSandboxed(TSandboxRun& run);

/// The supervisor's own work, in the working directory it was started in:
/// argv = limit ms, memory KiB, file bytes, program, its arguments. Writes the
/// facts line to descriptor 3. Returns its exit status.
int SuperviseMain(int argc, char** argv);

/// The facts as one text line and back (the report's format).
std::string FactsLine(const TRunFacts& facts);
bool ParseFactsLine(const std::string& line, TRunFacts& facts);
