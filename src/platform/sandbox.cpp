#include "platform/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "common/errors.h"
#include "platform/clock.h"

namespace {

// Where the supervisor and the scratch folder appear inside the sandbox.
const char kInsideSupervisor[] = "/belvik-supervise";
const char kInsideFolder[] = "/box";
// How often the supervisor sums the memory of the run's processes: a program
// filling memory at several GB/s passes the limit by a few MB at most.
const int64_t kMemoryTickUs = 2000;
const int kReportFd = 3;
const int kInfoFd = 4;

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool ReadSmallFile(const std::string& name, std::string& text) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  text.clear();
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  close(fd);
  return true;
}

// Every process below this one. The supervisor is a subreaper, so a process
// whose parent died hangs below it again and is found too.
std::vector<pid_t> Descendants() {
  std::vector<pid_t> all = ChildrenOf(getpid());
  for (size_t i = 0; i < all.size(); ++i) {
    std::vector<pid_t> more = ChildrenOf(all[i]);
    all.insert(all.end(), more.begin(), more.end());
  }
  return all;
}

int64_t ResidentKiB(pid_t pid) {
  std::string text;
  if (!ReadSmallFile("/proc/" + std::to_string(pid) + "/statm", text)) return 0;
  long long size = 0, resident = 0;
  if (std::sscanf(text.c_str(), "%lld %lld", &size, &resident) != 2) return 0;
  return int64_t(resident) * (sysconf(_SC_PAGESIZE) / 1024);
}

int64_t TreeResidentKiB() {
  int64_t sum = 0;
  for (pid_t pid : Descendants()) sum += ResidentKiB(pid);
  return sum;
}

// Kills and reaps everything below the supervisor until nothing is left.
// Gives up after a few seconds on one that will not die. The run's CPU time
// comes from this process's own children's usage, so the reaped ones' usage
// need not be kept here.
void EndDescendants() {
  TRunFacts reaped;
  EndChildren({}, 3000000, reaped);
}

volatile sig_atomic_t stopRequested = 0;
void OnStop(int) { stopRequested = 1; }

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

int64_t TimevalUs(const timeval& tv) { return int64_t(tv.tv_sec) * 1000000 + tv.tv_usec; }

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const kRunEnvironment[] = {"PATH=/usr/local/bin:/usr/bin:/bin", "TMPDIR=/tmp", "LC_ALL=C", nullptr};

std::string FindInPath(const std::string& name) {
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// The parts of the machine a run sees: the system's programs and libraries
// read-only, the few files of /etc that the loader and the compilers read, a
// private /proc, /dev and /tmp, and the scratch folder. No home, no network.
// The supervisor is the namespace's first process: the program cannot signal it
// (the kernel drops signals from inside to a first process without a handler),
// and when it ends, everything left in the namespace is killed.
std::vector<std::string> BubblewrapArgs(const std::string& folder, const std::string& supervisor,
                                        int64_t tmpBytes) {
  std::vector<std::string> args = {"bwrap", "--unshare-all", "--as-pid-1", "--die-with-parent", "--new-session",
                                   "--cap-drop", "ALL", "--ro-bind", "/usr", "/usr"};
  for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    struct stat st;
    if (lstat(top, &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      ssize_t n = readlink(top, target, sizeof target - 1);
      if (n <= 0) continue;
      args.insert(args.end(), {"--symlink", std::string(target, size_t(n)), top});
    } else if (S_ISDIR(st.st_mode)) {
      args.insert(args.end(), {"--ro-bind", top, top});
    }
  }
  std::vector<std::string> etc = {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/alternatives"};
  if (Dir d{opendir("/etc")}) {
    while (dirent* e = readdir(d.get()))
      if (std::strncmp(e->d_name, "fpc", 3) == 0) etc.push_back(std::string("/etc/") + e->d_name);
  }
  for (const std::string& path : etc) args.insert(args.end(), {"--ro-bind-try", path, path});
  // /tmp and /dev/shm in memory, each as large as one file may be, and every
  // other place but the scratch folder read-only: no way around the file limit.
  const std::string size = std::to_string(tmpBytes);
  args.insert(args.end(), {"--proc", "/proc", "--dev", "/dev", "--size", size, "--tmpfs", "/dev/shm", "--size", size,
                           "--tmpfs", "/tmp", "--bind", folder, kInsideFolder, "--chdir", kInsideFolder, "--ro-bind",
                           supervisor, kInsideSupervisor, "--remount-ro", "/dev", "--remount-ro", "/"});
  return args;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// A start in a process group of its own (so a signal to the group reaches
// nothing else) with a clean signal state, whatever this process blocks.
class Spawn {
 public:
  Spawn() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
  }
  ~Spawn() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;
  posix_spawn_file_actions_t* Actions() { return &actions_; }
  /// The start's errno, 0 when it started.
  int Start(pid_t& pid, const std::string& path, std::vector<std::string>& args) {
    std::vector<char*> argp = Pointers(args);
    return posix_spawn(&pid, path.c_str(), &actions_, &attr_, argp.data(), const_cast<char**>(kRunEnvironment));
  }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

int OpenOutput(const std::string& name) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) ThrowInOut(InOutCodeFromErrno(errno));
  return fd;
}

// Descriptors closed on every path of the start.
struct Fds {
  std::vector<int> fds;
  ~Fds() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int Add(int fd) {
    fds.push_back(fd);
    return fd;
  }
};

}  // namespace

std::string FactsLine(const TRunFacts& f) {
  std::ostringstream out;
  out << OutcomeName(f.Outcome) << ' ' << f.ExitCode << ' ' << f.Signal << ' ' << f.StartErrno << ' ' << f.WallUs << ' '
      << f.CpuUs << ' ' << f.PeakKiB << '\n';
  return out.str();
}

bool ParseFactsLine(const std::string& line, TRunFacts& f) {
  std::istringstream in(line);
  std::string outcome;
  if (!(in >> outcome >> f.ExitCode >> f.Signal >> f.StartErrno >> f.WallUs >> f.CpuUs >> f.PeakKiB)) return false;
  for (TRunOutcome o : {TRunOutcome::Exited, TRunOutcome::Signaled, TRunOutcome::TimeLimit, TRunOutcome::MemoryLimit,
                        TRunOutcome::NotStarted, TRunOutcome::CompileError}) {
    if (outcome == OutcomeName(o)) {
      f.Outcome = o;
      return true;
    }
  }
  return false;
}

int SuperviseMain(int argc, char** argv) {
  if (argc < 5) return 2;
  const int64_t limitUs = std::atoll(argv[1]) * 1000;
  const int64_t memoryKiB = std::atoll(argv[2]);
  const rlim_t fileBytes = rlim_t(std::atoll(argv[3]));
  std::string program = argv[4];
  // If the bench dies, the run ends too. The program may not look into this
  // process (its descriptors, its memory) nor trace it.
  const bool first = getpid() == 1;
  prctl(PR_SET_PDEATHSIG, first ? SIGKILL : SIGTERM);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  prctl(PR_SET_DUMPABLE, 0);
  // Outside a sandbox the bench stops a run with SIGTERM; inside, as the
  // namespace's first process, a handler would let the program stop it.
  if (!first) {
    struct sigaction sa{};
    sa.sa_handler = OnStop;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
  }
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  sigprocmask(SIG_BLOCK, &stopSignals, &previous);
  rlimit files{fileBytes, fileBytes};
  setrlimit(RLIMIT_FSIZE, &files);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);

  std::string path = program.find('/') == std::string::npos ? "./" + program : program;
  std::string arg0 = BaseName(program);
  std::vector<std::string> args = {arg0};
  for (int i = 5; i < argc; ++i) args.push_back(argv[i]);
  Spawn spawn;
  // The report descriptor stays the supervisor's: the program cannot write facts.
  posix_spawn_file_actions_addclosefrom_np(spawn.Actions(), kReportFd);

  TRunFacts facts;
  pid_t pid = -1;
  const int64_t start = MonotonicUs();
  int err = spawn.Start(pid, path, args);
  if (err != 0) {
    facts.Outcome = TRunOutcome::NotStarted;
    facts.StartErrno = err;
    WriteAll(kReportFd, FactsLine(facts));
    return 0;
  }
  const int pidfd = OpenPidfd(pid);
  const int64_t deadline = start + limitUs;
  bool ended = false, timeUp = false, memoryUp = false;
  int64_t end = start;
  siginfo_t info{};
  for (;;) {
    info.si_pid = 0;
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG) == 0 && info.si_pid == pid) {
      end = MonotonicUs();
      ended = true;
      break;
    }
    int64_t now = MonotonicUs();
    if (stopRequested) break;
    if (now >= deadline) {
      end = now;
      timeUp = true;
      break;
    }
    if (memoryKiB > 0 && TreeResidentKiB() > memoryKiB) {
      end = MonotonicUs();
      memoryUp = true;
      break;
    }
    int64_t wait = deadline - now < kMemoryTickUs ? deadline - now : kMemoryTickUs;
    timespec ts{time_t(wait / 1000000), long(wait % 1000000) * 1000};
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ppoll(&p, 1, &ts, &previous);
    } else {
      pselect(0, nullptr, nullptr, nullptr, &ts, &previous);
    }
  }
  if (!ended) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitid(P_PID, id_t(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
  }
  EndDescendants();
  if (pidfd >= 0) close(pidfd);
  if (stopRequested && !ended) return 1;  // the bench is stopping: no facts

  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  facts.WallUs = end - start;
  facts.CpuUs = TimevalUs(usage.ru_utime) + TimevalUs(usage.ru_stime);
  facts.PeakKiB = usage.ru_maxrss;
  if (memoryUp || (memoryKiB > 0 && facts.PeakKiB > memoryKiB)) {
    facts.Outcome = TRunOutcome::MemoryLimit;
  } else if (timeUp) {
    facts.Outcome = TRunOutcome::TimeLimit;
  } else if (info.si_code == CLD_EXITED) {
    facts.Outcome = TRunOutcome::Exited;
    facts.ExitCode = info.si_status;
  } else {
    facts.Outcome = TRunOutcome::Signaled;
    facts.Signal = info.si_status;
  }
  WriteAll(kReportFd, FactsLine(facts));
  return 0;
}

std::string SupervisorPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "belvik-supervise";
  std::string path(self, size_t(n));
  return path.substr(0, path.rfind('/') + 1) + "belvik-supervise";
}

std::string SandboxProblem() {
  const std::string bwrap = FindInPath("bwrap");
  const std::string advice = "; or give --no-sandbox to run without isolation (scratch folders and the process kill only)";
  if (bwrap.empty()) return "bubblewrap is not installed: apt-get install bubblewrap" + advice;
  const std::string truePath = FindInPath("true");
  char folder[] = "/tmp/belvik-probe-XXXXXX";
  if (!mkdtemp(folder)) return std::string("cannot make a scratch folder: ") + std::strerror(errno);
  std::vector<std::string> args = BubblewrapArgs(folder, truePath, 1 << 20);
  args.push_back(kInsideSupervisor);
  int errPipe[2];
  std::string message;
  if (pipe2(errPipe, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  pid_t pid = -1;
  int err = 0;
  {
    Spawn spawn;
    posix_spawn_file_actions_adddup2(spawn.Actions(), errPipe[1], 2);
    err = spawn.Start(pid, bwrap, args);
  }
  close(errPipe[1]);
  char buffer[512];
  ssize_t n;
  while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) message.append(buffer, size_t(n));
  close(errPipe[0]);
  int status = 0;
  if (err == 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  rmdir(folder);
  if (err == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return "bubblewrap cannot make its sandbox here (" + (err ? std::string(std::strerror(err)) : message) +
         "): enable unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1 and "
         "user.max_user_namespaces above 0)" + advice;
}

TSandboxRun StartSandboxed(const TSandboxJob& job, const std::string& supervisor) {
  Fds fds;
  int reportPipe[2];
  if (pipe2(reportPipe, O_CLOEXEC) != 0) ThrowInOut(InOutCodeFromErrno(errno));
  int readEnd = fds.Add(reportPipe[0]);
  int writeEnd = fds.Add(reportPipe[1]);
  int input = fds.Add(open("/dev/null", O_RDONLY | O_CLOEXEC));
  int output = fds.Add(OpenOutput(job.OutputFile));
  // One file may take both streams (a compiler's messages), in the order written.
  int error = job.ErrorFile == job.OutputFile ? output : fds.Add(OpenOutput(job.ErrorFile));
  if (input < 0) ThrowInOut(InOutCodeFromErrno(errno));

  std::vector<std::string> args;
  std::string path;
  int info = -1;
  const std::string limits[] = {std::to_string(job.Limits.TimeMs), std::to_string(job.Limits.MemoryKiB),
                                std::to_string(job.Limits.FileBytes)};
  int infoWrite = -1;
  if (job.Isolated) {
    int infoPipe[2];
    if (pipe2(infoPipe, O_CLOEXEC) != 0) ThrowInOut(InOutCodeFromErrno(errno));
    info = fds.Add(infoPipe[0]);
    infoWrite = fds.Add(infoPipe[1]);
    args = BubblewrapArgs(job.Folder, supervisor, std::max<int64_t>(job.Limits.FileBytes, 64 << 20));
    path = FindInPath("bwrap");
    args.insert(args.end(), {"--info-fd", std::to_string(kInfoFd), kInsideSupervisor});
  } else {
    path = supervisor;
    args.push_back(supervisor);
  }
  args.insert(args.end(), std::begin(limits), std::end(limits));
  args.push_back(job.Program);
  args.insert(args.end(), job.Args.begin(), job.Args.end());
  // A process group of its own: Ctrl-C at the terminal reaches the bench
  // alone, which then ends its runs in order.
  Spawn spawn;
  posix_spawn_file_actions_t* actions = spawn.Actions();
  posix_spawn_file_actions_adddup2(actions, input, 0);
  posix_spawn_file_actions_adddup2(actions, output, 1);
  posix_spawn_file_actions_adddup2(actions, error, 2);
  posix_spawn_file_actions_adddup2(actions, writeEnd, kReportFd);
  if (infoWrite >= 0) posix_spawn_file_actions_adddup2(actions, infoWrite, kInfoFd);
  if (!job.Isolated) posix_spawn_file_actions_addchdir_np(actions, job.Folder.c_str());
  pid_t pid = -1;
  int err = spawn.Start(pid, path, args);
  if (err != 0) throw RunError("cannot start " + path + ": " + std::strerror(err));

  TSandboxRun run;
  run.Pid = pid;
  run.Pidfd = OpenPidfd(pid);
  run.Report = readEnd;
  run.Info = info;
  for (int& fd : fds.fds)
    if (fd == readEnd || fd == info) fd = -1;  // the read ends are the run's now
  fcntl(readEnd, F_SETFL, fcntl(readEnd, F_GETFL) | O_NONBLOCK);
  return run;
}

bool DrainReport(TSandboxRun& run) {
  if (run.Report < 0) return true;
  char buffer[256];
  for (;;) {
    ssize_t n = read(run.Report, buffer, sizeof buffer);
    if (n > 0) {
      // A report is one short line; more is not the supervisor's.
      if (run.Text.size() < 4096) run.Text.append(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      close(run.Report);
      run.Report = -1;
      return true;
    }
    return false;  // EAGAIN: nothing more yet
  }
}

TRunFacts FinishSandboxed(TSandboxRun& run) {
  if (run.Pid > 0)
    while (waitpid(run.Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  run.Pid = -1;
  if (run.Report >= 0) {
    // Ended: whatever is in the pipe is all there is (descendants that still
    // hold it were killed with the namespace).
    int flags = fcntl(run.Report, F_GETFL);
    fcntl(run.Report, F_SETFL, flags | O_NONBLOCK);
    DrainReport(run);
    if (run.Report >= 0) close(run.Report);
    run.Report = -1;
  }
  if (run.Pidfd >= 0) close(run.Pidfd);
  if (run.Info >= 0) close(run.Info);
  run.Pidfd = run.Info = -1;
  // The supervisor writes its line after every process of the run has ended,
  // so the last line is its own, whatever else reached the pipe.
  std::string text = run.Text;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  TRunFacts facts;
  if (!ParseFactsLine(text.substr(text.rfind('\n') + 1), facts)) facts = TRunFacts{};
  return facts;
}

void StopSandboxed(TSandboxRun& run) {
  if (run.Pid <= 0) return;
  if (run.Info < 0) {
    // Without a sandbox the supervisor ends and reaps everything before it ends.
    kill(run.Pid, SIGTERM);
    return;
  }
  // In the sandbox: kill its first process. The kernel then kills the whole PID
  // namespace, and bubblewrap outside ends only once the namespace is empty.
  std::string info;
  const int64_t giveUp = MonotonicUs() + 2000000;
  while (info.find('}') == std::string::npos && MonotonicUs() < giveUp) {
    pollfd p{run.Info, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = read(run.Info, buffer, sizeof buffer);
    if (n <= 0) break;
    info.append(buffer, size_t(n));
  }
  size_t key = info.find("\"child-pid\"");
  size_t colon = key == std::string::npos ? key : info.find(':', key);
  long inner = colon == std::string::npos ? 0 : std::atol(info.c_str() + colon + 1);
  if (inner > 1) kill(pid_t(inner), SIGKILL);
  else kill(run.Pid, SIGKILL);  // nothing started inside yet; its parent-death signal ends the rest
}
