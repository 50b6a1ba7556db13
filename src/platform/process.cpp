#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/clock.h"
#include "platform/files.h"

extern char** environ;

namespace {

// The setting the bench keeps to itself: a candidate must not read the access code.
constexpr char kHiddenSetting[] = "BELVIK_ACCESS_CODE=";
// How long the leftovers of a run may take to end: one stuck in the kernel is
// then left to the system rather than hanging the command.
constexpr int64_t kLeftoverGraceUs = 2000000;

void PauseUs(long us) {
  timespec ts{0, us * 1000};
  nanosleep(&ts, nullptr);
}

// Orphans of a candidate must be reaped by us: the init of a container may
// never reap them, and only as their reaper can we find and end them.
void BecomeSubreaper() {
  static const bool done = prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
  (void)done;
}

// The parent of a process from /proc/<pid>/stat (the field after the state,
// which follows the last ")" of the command name); 0 when it cannot be read.
pid_t ParentOf(const char* pid) {
  char path[sizeof "/proc//stat" + 256];  // room for any entry name
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  const char* close = std::strrchr(buf, ')');
  long ppid = 0;
  char state = 0;
  if (close == nullptr || std::sscanf(close + 1, " %c %ld", &state, &ppid) != 2) return 0;
  return pid_t(ppid);
}

// The children the kernel lists per thread of the process, in
// /proc/<pid>/task/<tid>/children; false where the kernel keeps no such lists.
bool ListedChildren(pid_t pid, std::vector<pid_t>& children) {
  static const bool listed = access("/proc/thread-self/children", R_OK) == 0;
  if (!listed) return false;
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(tasks.c_str());
  if (d == nullptr) return true;  // the process is gone: no children
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    FILE* f = std::fopen((tasks + "/" + e->d_name + "/children").c_str(), "re");
    if (f == nullptr) continue;
    for (long child; std::fscanf(f, "%ld", &child) == 1;) children.push_back(pid_t(child));
    std::fclose(f);
  }
  closedir(d);
  return true;
}

void AddUsage(TRunFacts& facts, const rusage& ru) {
  facts.CpuUs += int64_t(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000 + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
  facts.PeakKiB = std::max<int64_t>(facts.PeakKiB, ru.ru_maxrss);
}

bool HasEnded(TProcessInformation& info) {
  if (info.reaped) return true;
  siginfo_t si{};
  // WNOWAIT leaves the zombie in place, so the id (and group id) stays ours until we reap it.
  int r;
  while ((r = waitid(P_PID, id_t(info.pid), &si, WEXITED | WNOHANG | WNOWAIT)) != 0 && errno == EINTR) {
  }
  if (r == 0 && si.si_pid == 0) return false;
  if (info.endUs == 0) info.endUs = MonotonicUs();
  return true;
}

// Waits for the child pid (a killed one) until deadlineUs; true when it was reaped.
bool ReapKilled(pid_t pid, int64_t deadlineUs, int& status, rusage& ru) {
  for (;;) {
    pid_t r = wait4(pid, &status, WNOHANG, &ru);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    if (MonotonicUs() >= deadlineUs) return false;
    if (r == 0) PauseUs(50);
  }
}

// What the started program's process needs, prepared before the fork: the
// child may only make system calls until it executes the program.
struct TChildPlan {
  std::string path;
  std::vector<std::string> args;
  std::vector<char*> argv, envp;
  const TStartOptions* options;
  std::vector<std::pair<int, int64_t>> limits;
};

[[noreturn]] void RunChild(const TChildPlan& plan, int errorPipe) {
  const TStartOptions& o = *plan.options;
  setpgid(0, 0);
  // A clean signal state, whatever this process handles, ignores or blocks.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  auto redirect = [&](const std::string& file, int target, int flags) {
    if (file.empty()) return true;
    int fd = open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;  // the stream was closed here
    if (fd < 0 || dup2(fd, target) < 0) return false;
    close(fd);
    return true;
  };
  bool ok = redirect(o.StdinFile, 0, O_RDONLY) && redirect(o.StdoutFile, 1, O_WRONLY | O_CREAT | O_TRUNC) &&
            redirect(o.StderrFile, 2, O_WRONLY | O_CREAT | O_TRUNC) &&
            (o.WorkDir.empty() || chdir(o.WorkDir.c_str()) == 0);
  for (const auto& [resource, value] : plan.limits) {
    rlimit lim{rlim_t(value), rlim_t(value)};
    ok = ok && setrlimit(resource, &lim) == 0;
  }
  if (ok) {
    // Handles are not inherited: only the standard streams pass.
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */) != 0)
#endif
      for (int fd = 3; fd < 65536; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    execve(plan.path.c_str(), plan.argv.data(), plan.envp.data());
  }
  int error = errno;
  (void)!write(errorPipe, &error, sizeof error);
  _exit(127);
}

// Starts the planned child; 0 or the errno of the failed start.
int Start(TChildPlan& plan, TProcessInformation& info) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
  sigset_t all, old;
  sigfillset(&all);
  // No handler of this process may run in the child before it executes the program.
  pthread_sigmask(SIG_SETMASK, &all, &old);
  info.startUs = MonotonicUs();
  pid_t pid = fork();
  if (pid == 0) RunChild(plan, pipeFds[1]);
  int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return forkError;
  }
  // The write end closes on a successful execve: nothing to read then.
  int error = 0;
  ssize_t n;
  while ((n = read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(pipeFds[0]);
  if (n == sizeof error) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error != 0 ? error : EINVAL;
  }
  info.pid = pid;
  info.pidfd = OpenPidfd(pid);
  return 0;
}

}  // namespace

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  // Most often this process has no child at all, which one call tells.
  siginfo_t si{};
  if (pid == getpid() && waitid(P_ALL, 0, &si, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) return children;
  if (ListedChildren(pid, children)) return children;
  // Without the kernel's lists: every process whose parent it is.
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    if (ParentOf(e->d_name) == pid) children.push_back(pid_t(std::atol(e->d_name)));
  }
  closedir(proc);
  return children;
}

void EndChildren(const std::vector<pid_t>& keep, int64_t graceUs, TRunFacts& facts) {
  const int64_t deadline = MonotonicUs() + graceUs;
  for (;;) {
    std::vector<pid_t> left = ChildrenOf(getpid());
    std::erase_if(left, [&](pid_t p) { return std::find(keep.begin(), keep.end(), p) != keep.end(); });
    if (left.empty()) return;
    for (pid_t p : left) kill(p, SIGKILL);
    for (pid_t p : left) {
      int status = 0;
      rusage ru{};
      if (ReapKilled(p, deadline, status, ru)) AddUsage(facts, ru);
    }
    if (MonotonicUs() >= deadline) return;
  }
}

const char* OutcomeName(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::Exited: return "exited";
    case TRunOutcome::Signaled: return "signaled";
    case TRunOutcome::TimeLimit: return "time-limit";
    case TRunOutcome::MemoryLimit: return "memory-limit";
    case TRunOutcome::NotStarted: return "not-started";
    case TRunOutcome::CompileError: return "compile-error";
  }
  return "not-started";
}

bool CreateProcess(const std::string& name, TProcessInformation& info, const TStartOptions& options) {
  info = TProcessInformation{};
  info.facts.StartErrno = ENOENT;
  if (name.empty() || (options.Path.empty() && name.find('/') != std::string::npos)) return false;
  BecomeSubreaper();
  TChildPlan plan;
  plan.options = &options;
  // The program runs in WorkDir, so a path from here is made absolute first.
  std::error_code ignored;
  if (!options.Path.empty()) {
    plan.path = std::filesystem::absolute(options.Path, ignored).string();
  } else if (options.WorkDir.empty()) {
    plan.path = "./" + ResolveFileName(name);
  } else {
    plan.path = std::filesystem::absolute(ResolveFileName(options.WorkDir + "/" + name), ignored).string();
  }
  plan.args = {name};
  for (std::string& a : plan.args) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, kHiddenSetting, sizeof kHiddenSetting - 1) != 0) plan.envp.push_back(*e);
  }
  plan.envp.push_back(nullptr);
  const std::pair<int, int64_t> limits[] = {{RLIMIT_FSIZE, options.FileSizeBytes},
                                            {RLIMIT_AS, options.AddressSpaceBytes},
                                            {RLIMIT_CPU, options.CpuSeconds},
                                            {RLIMIT_NPROC, options.Processes},
                                            {RLIMIT_NOFILE, options.OpenFiles}};
  for (const auto& l : limits) {
    if (l.second >= 0) plan.limits.push_back(l);
  }
  info.ownChildren = ChildrenOf(getpid());
  info.facts.StartErrno = Start(plan, info);
  return info.facts.StartErrno == 0;
}

bool WaitForProcess(TProcessInformation& info, int32_t timeoutMs) {
  if (info.pid <= 0 || info.reaped) return true;
  const int64_t deadline = MonotonicUs() + int64_t(timeoutMs < 0 ? 0 : timeoutMs) * 1000;
  for (;;) {
    if (HasEnded(info)) return true;
    int64_t left = deadline - MonotonicUs();
    if (left <= 0) return false;
    if (info.pidfd >= 0) {
      timespec ts{time_t(left / 1000000), long(left % 1000000) * 1000};
      pollfd p{info.pidfd, POLLIN, 0};
      ppoll(&p, 1, &ts, nullptr);
    } else {
      // Without process handles (old kernels): look again every 100 microseconds.
      PauseUs(left < 100 ? long(left) : 100);
    }
  }
}

bool TerminateProcess(TProcessInformation& info) {
  if (info.pid <= 0 || info.reaped) return false;
  const bool running = !HasEnded(info);
  if (running) info.endUs = MonotonicUs();
  // The unreaped program holds its id, so -pid still names its own group here.
  kill(-info.pid, SIGKILL);
  int status = 0;
  rusage ru{};
  while (wait4(info.pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  info.reaped = true;
  TRunFacts& facts = info.facts;
  facts.StartErrno = 0;
  facts.WallUs = info.endUs - info.startUs;
  if (running) {
    facts.Outcome = TRunOutcome::TimeLimit;
  } else if (WIFSIGNALED(status)) {
    facts.Outcome = TRunOutcome::Signaled;
    facts.Signal = WTERMSIG(status);
  } else {
    facts.Outcome = TRunOutcome::Exited;
    facts.ExitCode = WEXITSTATUS(status);
  }
  AddUsage(facts, ru);
  EndChildren(info.ownChildren, kLeftoverGraceUs, facts);
  return running;
}

void CloseProcess(TProcessInformation& info) {
  TerminateProcess(info);
  if (info.pidfd >= 0) close(info.pidfd);
  info = TProcessInformation{};
}

TRunFacts RunProgram(const std::string& name, int32_t timeoutMs, const TStartOptions& options) {
  TProcessInformation info;
  if (CreateProcess(name, info, options)) {
    WaitForProcess(info, timeoutMs);
    TerminateProcess(info);
  }
  TRunFacts facts = info.facts;
  CloseProcess(info);
  return facts;
}
