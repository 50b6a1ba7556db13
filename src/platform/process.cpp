#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/files.h"

extern char** environ;

namespace {

// Orphans of a killed candidate must be reaped by us: the init of a container
// may never reap them, and a zombie would keep its process group alive.
void BecomeSubreaper() {
  static const bool done = prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
  (void)done;
}

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

bool HasEnded(const TProcessInformation& info) {
  if (info.reaped) return true;
  siginfo_t si{};
  // WNOWAIT leaves the zombie in place, so the id (and group id) stays ours until we reap it.
  while (waitid(P_PID, id_t(info.pid), &si, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno != EINTR) return true;
  }
  return si.si_pid != 0;
}

void Reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A group of its own (pgid = pid) so the limit can end all it starts; a clean
    // signal state, whatever this process blocks or ignores.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    // Handles are not inherited: only the standard streams pass.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool CreateProcess(const std::string& name, TProcessInformation& info) {
  info = TProcessInformation{};
  if (name.empty() || name.find('/') != std::string::npos) return false;
  BecomeSubreaper();
  std::string path = "./" + ResolveFileName(name);
  std::string arg0 = name;
  char* argv[] = {arg0.data(), nullptr};
  SpawnSetup setup;
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), setup.actions(), setup.attr(), argv, environ) != 0) return false;
  info.pid = pid;
  info.pidfd = OpenPidfd(pid);
  return true;
}

bool WaitForProcess(TProcessInformation& info, int32_t timeoutMs) {
  if (info.pid <= 0 || info.reaped) return true;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (HasEnded(info)) return true;
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    if (info.pidfd >= 0) {
      timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
      pollfd p{info.pidfd, POLLIN, 0};
      ppoll(&p, 1, &ts, nullptr);
    } else {
      // Without process handles (old kernels): look again every 100 microseconds.
      timespec ts{0, long(ns < 100000 ? ns : 100000)};
      nanosleep(&ts, nullptr);
    }
  }
}

bool TerminateProcess(TProcessInformation& info) {
  if (info.pid <= 0 || info.reaped) return false;
  bool running = !HasEnded(info);
  // The unreaped program holds its id, so -pid still names its own group here.
  kill(-info.pid, SIGKILL);
  Reap(info.pid);
  info.reaped = true;
  // The killed members were adopted by us when their parents died; reap them
  // all, but never hang the command on one that will not die (a process stuck
  // in the kernel): after a second the rest is left to the system.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    pid_t r = waitpid(-info.pid, nullptr, WNOHANG);
    if (r > 0 || (r < 0 && errno == EINTR)) continue;
    if (r < 0 || std::chrono::steady_clock::now() >= giveUp) break;
    kill(-info.pid, SIGKILL);
    timespec pause{0, 100000};
    nanosleep(&pause, nullptr);
  }
  return running;
}

void CloseProcess(TProcessInformation& info) {
  TerminateProcess(info);
  if (info.pidfd >= 0) close(info.pidfd);
  info = TProcessInformation{};
}
