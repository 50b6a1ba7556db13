#pragma once
// Candidate programs run as separate processes: started by file name from the
// working directory (never through a shell), each in a process group of its
// own, waited for at most a time limit, and ended together with every process
// it started - also those that left its group or session - so nothing of a
// candidate outlives its run and no zombie stays. Each run leaves its facts:
// how it ended, its CPU time and its peak memory.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

/// How a candidate run ended.
enum class TRunOutcome { Exited, Signaled, TimeLimit, MemoryLimit, NotStarted, CompileError };

/// "exited", "signaled", "time-limit", "memory-limit", "not-started", "compile-error".
const char* OutcomeName(TRunOutcome outcome);

struct TRunFacts {
  TRunOutcome Outcome = TRunOutcome::NotStarted;
  int ExitCode = 0;     // when Exited
  int Signal = 0;       // when Signaled: the signal that ended it
  int StartErrno = 0;   // when NotStarted: why (ENOENT, EACCES, ENOEXEC, ...)
  int64_t WallUs = 0;   // the program's own run, start to end or to the kill
  int64_t CpuUs = 0;    // user + system of the program and everything it started
  int64_t PeakKiB = 0;  // peak resident memory (largest among the program and what it started)
};

/// How a program is started. The defaults are the run command's: the program
/// file of the working directory, the standard streams and limits of this process.
/// Files are named as from this process's working directory.
struct TStartOptions {
  std::string Path;        // the file to execute; empty: the named program of WorkDir, found ignoring case
  std::string WorkDir;     // the program's working directory; empty: this process's
  std::string StdinFile;   // empty: inherited; else opened for reading
  std::string StdoutFile;  // empty: inherited; else created or emptied (mode 0644)
  std::string StderrFile;  // as StdoutFile
  // Resource limits of the program and what it starts; -1 leaves the limit as it is.
  int64_t FileSizeBytes = -1;     // RLIMIT_FSIZE: a longer write fails, the writer gets SIGXFSZ
  int64_t AddressSpaceBytes = -1; // RLIMIT_AS
  int64_t CpuSeconds = -1;        // RLIMIT_CPU
  int64_t Processes = -1;         // RLIMIT_NPROC (counts all processes of the user)
  int64_t OpenFiles = -1;         // RLIMIT_NOFILE
};

struct TProcessInformation {
  pid_t pid = -1;     // also the id of the program's process group; -1: nothing started
  int pidfd = -1;     // becomes readable when the program ends; -1 when unavailable
  bool reaped = false;
  int64_t startUs = 0;  // monotonic microseconds at the start
  int64_t endUs = 0;    // when the end was first seen, or the kill; 0 while unknown
  std::vector<pid_t> ownChildren;  // children the caller had before the start: never ended here
  TRunFacts facts;    // complete once TerminateProcess has run (or the start failed)
};

/// Starts the program file `name` of the working directory (found ignoring letter
/// case) without arguments, argv[0] = name, with this process's environment
/// except the access-code setting BELVIK_ACCESS_CODE. Returns false when it cannot
/// be started, including a name holding "/" (a program outside the working
/// directory); info.facts then says why (NotStarted, StartErrno).
bool CreateProcess(const std::string& name, TProcessInformation& info, const TStartOptions& options = {});

/// Waits until the program has ended, at most timeoutMs milliseconds (0: no wait).
/// True when it has ended; at once true when nothing was started.
bool WaitForProcess(TProcessInformation& info, int32_t timeoutMs);

/// Ends the run: kills the program's whole process group, reaps the program,
/// then ends and reaps every process it left behind (they are re-parented to
/// this process, a child subreaper), bounded to about two seconds. True exactly
/// when the program itself was still running. Completes info.facts.
///
/// Descendants are found among this process's children: every child except
/// those the caller already had before CreateProcess (info.ownChildren) is
/// taken for one the program left behind. So a caller must not start children
/// of its own while a program runs.
bool TerminateProcess(TProcessInformation& info);

/// Releases the record: kills and reaps what still runs, closes the handle.
void CloseProcess(TProcessInformation& info);

/// A whole run: start, wait at most timeoutMs, end everything, release; the facts.
TRunFacts RunProgram(const std::string& name, int32_t timeoutMs, const TStartOptions& options = {});

/// A handle that becomes readable when the process ends; -1 where the system has none.
int OpenPidfd(pid_t pid);

/// The children of a process, zombies included: from the kernel's per-thread
/// lists where it keeps them, otherwise by a scan of /proc.
std::vector<pid_t> ChildrenOf(pid_t pid);

/// Kills and reaps every child of this process except those in keep, for at
/// most graceUs (one stuck in the kernel is then left to the system). Killing
/// one re-parents its own children to this process, a child subreaper, so the
/// search repeats until no such child is left. The reaped ones' CPU time and
/// memory are added to facts.
void EndChildren(const std::vector<pid_t>& keep, int64_t graceUs, TRunFacts& facts);
