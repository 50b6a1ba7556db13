/*
 * Grades every submission on every chosen test. A Batch first compiles the submissions that need
 * it, then runs each program in its own scratch folder under the sandbox, evaluates the answers
 * the program left, and writes one record per run. The scheduler keeps up to Jobs sandboxed tasks
 * going and waits on their process handles. It finishes each task in this process, one at a time,
 * so the evaluation's global state and working-directory changes never overlap. A "compiled"
 * marker and each run's record are written last, so a batch started again skips what they show as
 * done. SIGINT and SIGTERM only set a flag: the batch stops starting work, kills what is running
 * and still writes the results.
 */
#include "grade/grade.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Unit1/evaluate_command.h"
#include "Unit1/plain_view.h"
#include "Unit1/scoring.h"
#include "Unit1/unit1.h"
#include "common/errors.h"
#include "grade/record.h"
#include "grade/results.h"
#include "platform/sandbox.h"
#include "u110/testsets.h"

namespace fs = std::filesystem;

namespace {

const char kRecordName[] = "run.txt";
const char kCompiledName[] = "compiled";     // "ok" or "error", written once the compiler ended
const char kCompileOutput[] = "compile.txt";  // the compiler's messages
const char kProgramName[] = "program";        // the compiled program
const int32_t kCompileLimitMs = 60000;
const int64_t kCompileMemoryMiB = 1024;

// Set by the signal handler and read by the scheduler loops; sig_atomic_t makes the handler's
// store a single whole write.
volatile sig_atomic_t stopRequested = 0;
void OnStop(int) { stopRequested = 1; }

// Microseconds on the monotonic clock, used for the progress estimate, so a change of the wall
// clock does not disturb it.
int64_t MonotonicUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Does its work with the working directory set to a folder, and always goes
// back: the core's file names are relative to the working directory.
class InFolder {
 public:
  // The previous directory is kept as an open descriptor, so fchdir can return to it even if its
  // path changed meanwhile. If the open or the chdir fails, the descriptor is closed before the
  // throw, because no destructor runs for a half-built object.
  explicit InFolder(const std::string& folder) : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || chdir(folder.c_str()) != 0) {
      int err = errno;
      if (previous_ >= 0) close(previous_);
      ThrowInOut(InOutCodeFromErrno(err));
    }
  }
  ~InFolder() {
    // A destructor must not throw, so a failed return is only reported on standard error.
    if (fchdir(previous_) != 0) std::perror("belvik-cli grade: cannot return to the working directory");
    close(previous_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int previous_;
};

// A view that keeps nothing: the result files are not shown here, and a huge
// "Kraj.out" must not be held in memory.
struct TNullView : TTextView {
  void Clear() override {}
  void AppendLine(const std::string&) override {}
  void LoadFromFile(const std::string&) override {}
};

// Reads the whole source only if it is a regular file; a link or a pipe is thrown as an in/out
// error. Writes the copy in one piece, then sets its permissions: 0755 for programs and 0644 for
// sources.
void CopyFile(const std::string& from, const std::string& to, mode_t mode) {
  std::string bytes;
  if (!ReadRegularFile(from, bytes)) ThrowInOut(2);
  WriteFileAtomically(to, bytes);
  chmod(to.c_str(), mode);
}

// The entry of a folder named like `name` ignoring case, exact spelling first.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  // The exact spelling is tried first with lstat, so it wins even when it is a link; the caller's
  // ReadRegularFile then refuses anything but a regular file. Otherwise the first entry in
  // directory order that matches without regard to case is taken. An unreadable folder or no match
  // gives an empty string.
  struct stat st;
  if (lstat((folder + "/" + name).c_str(), &st) == 0) return folder + "/" + name;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(folder.c_str()), closedir);
  if (!d) return "";
  while (dirent* e = readdir(d.get())) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) return folder + "/" + e->d_name;
  }
  return "";
}

std::string FindInPath(const std::string& name) {
  // Only these three fixed folders are searched, in this order, and not the PATH of the
  // environment; the first executable file found wins.
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  // Splits at LF and drops one CR before it: "a\r\n\r\nb" gives "a", "" and "b". A final line end
  // adds no empty line, and empty bytes give no lines.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line ends with CR LF, the last one too.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// One piece of work for the scheduler: a compile or a run.
struct TTask {
  // Compile chooses the compile path or the run path. Submission indexes o_.Submissions. Test is
  // the 1-based test number and is unused for a compile.
  bool Compile = false;
  size_t Submission = 0;
  int Test = 0;
  // Stays empty until Start makes a folder for the task; the folder is removed when the task
  // finishes.
  std::string Scratch;
  TSandboxRun Run;
};

class Batch {
 public:
  explicit Batch(const TGradeOptions& options) : o_(options) {}

  // Creates the folders, then installs the signal handlers; Cleanup puts the previous handlers
  // back on both the normal and the throwing path. An error inside Work stops every sandbox and
  // removes the scratch root before it propagates, and no results are written. A stop by signal
  // still writes results from whatever records exist and returns 130.
  int Go() {
    fs::create_directories(o_.Out + "/runs");
    MakeScratchRoot();
    struct sigaction sa{}, oldInt{}, oldTerm{};
    sa.sa_handler = OnStop;
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);
    stopRequested = 0;
    try {
      Work();
    } catch (...) {
      Cleanup(oldInt, oldTerm);
      throw;
    }
    Cleanup(oldInt, oldTerm);
    WriteResults(o_);
    return stopRequested ? 130 : 0;
  }

 private:
  // A reference, so the options must outlive the Batch; GradeBatch keeps both on its stack.
  const TGradeOptions& o_;
  std::string scratchRoot_;
  int scratchCount_ = 0;
  // Tasks whose sandbox was started and not yet reaped; Cleanup stops and reaps whatever is still
  // here.
  std::vector<TTask> running_;
  // These counts cover the current phase only and feed the progress line.
  size_t done_ = 0, total_ = 0;
  int64_t started_ = MonotonicUs();

  void MakeScratchRoot() {
    // Uses a non-empty TMPDIR, otherwise /tmp. mkdtemp replaces the six X in place and creates a
    // folder whose name no other process holds.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/belvik-grade-XXXXXX";
    if (!mkdtemp(pattern.data())) ThrowInOut(InOutCodeFromErrno(errno));
    scratchRoot_ = pattern;
  }

  void Cleanup(const struct sigaction& oldInt, const struct sigaction& oldTerm) {
    // Each sandbox still running is stopped and then reaped before its scratch folder is removed
    // with the root.
    for (TTask& task : running_) {
      StopSandboxed(task.Run);
      FinishSandboxed(task.Run);
    }
    running_.clear();
    std::error_code ec;
    fs::remove_all(scratchRoot_, ec);  // never follows the links a program left
    // Ends the progress line, which Progress rewrites in place after a CR.
    if (o_.Progress && total_ > 0) std::fputc('\n', stderr);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
  }

  std::string SubmissionFolder(size_t s) const { return o_.Out + "/runs/" + o_.Submissions[s].Folder; }

  std::string NewScratch() {
    // The number only grows, so no two tasks share a folder; mkdir fails on an existing name
    // instead of reusing it.
    std::string folder = scratchRoot_ + "/" + std::to_string(++scratchCount_);
    if (mkdir(folder.c_str(), 0755) != 0) ThrowInOut(InOutCodeFromErrno(errno));
    return folder;
  }

  void Work() {
    std::vector<TTask> compiles, runs;
    // A program handed in ready to run needs no compile. A submission that already has a
    // "compiled" marker from an earlier batch is not compiled again.
    for (size_t s = 0; s < o_.Submissions.size(); ++s) {
      fs::create_directories(SubmissionFolder(s));
      if (o_.Submissions[s].Kind != TSourceKind::Program && !fs::exists(SubmissionFolder(s) + "/" + kCompiledName))
        compiles.push_back(TTask{true, s, 0, "", {}});
    }
    total_ = compiles.size();
    Schedule(compiles);
    // A stop during the compiles skips the runs entirely.
    if (stopRequested) return;
    // A run whose folder already holds a record is done. Every other pair of submission and test
    // is queued, including those whose compile failed, so that they get a CompileError record.
    for (size_t s = 0; s < o_.Submissions.size(); ++s)
      for (int test : o_.Tests)
        if (!fs::exists(RunFolder(o_, o_.Submissions[s], test) + "/" + kRecordName)) runs.push_back(TTask{false, s, test, "", {}});
    // The counters and the clock restart, so the estimate covers the runs only.
    done_ = 0;
    total_ = runs.size();
    started_ = MonotonicUs();
    Schedule(runs);
  }

  // Up to Jobs tasks at a time; each finished one is handled here, in turn.
  void Schedule(std::vector<TTask>& tasks) {
    // SIGINT and SIGTERM stay blocked except inside ppoll, which waits with the original mask. A
    // signal arriving between the stopRequested check and the wait is therefore delivered inside
    // ppoll and ends the wait at once, instead of going unnoticed until the next tick. A task that
    // Start declines counts as done at once.
    size_t next = 0;
    sigset_t blocked, open;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &open);
    while (!stopRequested && (next < tasks.size() || !running_.empty())) {
      while (!stopRequested && running_.size() < size_t(o_.Jobs) && next < tasks.size()) {
        TTask task = tasks[next++];
        if (Start(task)) running_.push_back(std::move(task));
        else Progress();
      }
      if (running_.empty()) continue;
      std::vector<pollfd> fds;
      for (const TTask& task : running_) fds.push_back(pollfd{task.Run.Pidfd, POLLIN, 0});
      // A 200 ms tick bounds each wait, so the stop check and the progress line come around even
      // when no process ends.
      timespec tick{0, 200000000};
      ppoll(fds.data(), fds.size(), &tick, &open);
      // fds[i] belongs to running_[i]. Walking from the back means erase only shifts entries
      // already handled, so the pairing holds for the rest of the loop.
      for (size_t i = running_.size(); i-- > 0;) {
        if (!(fds[i].revents & POLLIN)) continue;
        TTask task = std::move(running_[i]);
        running_.erase(running_.begin() + long(i));
        TRunFacts facts = FinishSandboxed(task.Run);
        if (task.Compile) FinishCompile(task, facts);
        else FinishRun(task, facts);
        Progress();
      }
    }
    sigprocmask(SIG_SETMASK, &open, nullptr);
  }

  void Progress() {
    ++done_;
    if (!o_.Progress) return;
    double elapsed = double(MonotonicUs() - started_) / 1e6;
    // Average time per finished task times the tasks left: 30 s elapsed after 10 of 40 tasks gives
    // 30 / 10 × 30 = 90 s left.
    double left = done_ ? elapsed / double(done_) * double(total_ - done_) : 0;
    std::fprintf(stderr, "\r%zu/%zu done, %.0f s elapsed, about %.0f s left   ", done_, total_, elapsed, left);
    std::fflush(stderr);
  }

  bool Start(TTask& task) {
    return task.Compile ? StartCompile(task) : StartRun(task);
  }

  bool StartCompile(TTask& task) {
    const TSubmission& sub = o_.Submissions[task.Submission];
    const std::string folder = SubmissionFolder(task.Submission);
    TCompiler compiler = CompilerFor(sub.Kind);
    std::string path = FindInPath(compiler.Program);
    // A missing compiler is recorded like a failed compile, with the package to install as the
    // message, so every run of this submission later gets a CompileError record. Returning false
    // tells the scheduler that no sandbox started.
    if (path.empty()) {
      std::string message = "The compiler " + compiler.Program + " is missing: install the Debian package " +
                            compiler.Package + ".\n";
      std::fprintf(stderr, "belvik-cli grade: %s", message.c_str());
      WriteFileAtomically(folder + "/" + kCompileOutput, message);
      WriteFileAtomically(folder + "/" + kCompiledName, "error\n");
      return false;
    }
    task.Scratch = NewScratch();
    // The source is copied under a fixed name that keeps its extension, so the compiler arguments
    // never carry the examinee's file name; a file ending in .cpp becomes source.cpp.
    std::string source = "source" + fs::path(sub.File).extension().string();
    CopyFile(sub.File, task.Scratch + "/" + source, 0644);
    TSandboxJob job;
    job.Folder = task.Scratch;
    job.Program = path;
    job.Args = CompilerArgs(sub.Kind, source, kProgramName);
    // Both streams go to compile.txt in the submission folder, outside the scratch folder, so the
    // messages survive the scratch folder's removal.
    job.OutputFile = job.ErrorFile = folder + "/" + kCompileOutput;
    job.Limits.TimeMs = kCompileLimitMs;
    job.Limits.MemoryKiB = kCompileMemoryMiB * 1024;
    job.Limits.FileBytes = o_.FileBytes;
    job.Isolated = o_.Isolated;
    task.Run = StartSandboxed(job, o_.Supervisor);
    return true;
  }

  void FinishCompile(TTask& task, const TRunFacts& facts) {
    const std::string folder = SubmissionFolder(task.Submission);
    // Success needs exit code 0 and a regular file named kProgramName in the scratch folder; a
    // link or a pipe in its place counts as failure.
    bool ok = facts.Outcome == TRunOutcome::Exited && facts.ExitCode == 0;
    if (ok) {
      std::string made = task.Scratch + "/" + kProgramName;
      std::string bytes;
      ok = ReadRegularFile(made, bytes);
      if (ok) {
        WriteFileAtomically(folder + "/" + kProgramName, bytes);
        chmod((folder + "/" + kProgramName).c_str(), 0755);
      }
    } else if (facts.Outcome == TRunOutcome::TimeLimit || facts.Outcome == TRunOutcome::MemoryLimit) {
      std::string text;
      ReadRegularFile(folder + "/" + kCompileOutput, text);
      text += std::string("The compiler exceeded its ") +
              (facts.Outcome == TRunOutcome::TimeLimit ? "time limit.\n" : "memory limit.\n");
      WriteFileAtomically(folder + "/" + kCompileOutput, text);
    }
    std::error_code ec;
    fs::remove_all(task.Scratch, ec);
    // The marker is written last, and "ok" only after the program has been copied beside it.
    WriteFileAtomically(folder + "/" + kCompiledName, ok ? "ok\n" : "error\n");
  }

  bool StartRun(TTask& task) {
    const TSubmission& sub = o_.Submissions[task.Submission];
    const std::string runFolder = RunFolder(o_, sub, task.Test);
    std::error_code ec;
    // The error_code form means a missing folder is no error.
    fs::remove_all(runFolder, ec);  // what a stopped batch left of this run
    fs::create_directories(runFolder);
    // A program handed in as such runs from its own file, under a folder-safe version of its name.
    // A compiled submission instead runs its compiled program under the submission's folder name.
    std::string program = sub.File, name = SafeFolderName(fs::path(sub.File).filename().string());
    if (sub.Kind != TSourceKind::Program) {
      std::string state;
      ReadRegularFile(SubmissionFolder(task.Submission) + "/" + kCompiledName, state);
      // Anything other than exactly "ok\n", including a missing marker, counts as a failed
      // compile: the run gets its record at once and no sandbox.
      if (state != "ok\n") {
        TRunRecord record;
        record.Facts.Outcome = TRunOutcome::CompileError;
        record.Isolated = o_.Isolated;
        WriteFileAtomically(runFolder + "/" + kRecordName, RecordText(record));
        return false;
      }
      program = SubmissionFolder(task.Submission) + "/" + kProgramName;
      name = sub.Folder;
    }
    task.Scratch = NewScratch();
    CopyFile(program, task.Scratch + "/" + name, 0755);
    {
      // The input is written under relative names, so the scratch folder is the working directory
      // for that step only; the scope ends before the sandbox starts. Tests are numbered from 1
      // and the index from 0, so test 1 is index 0.
      InFolder in(task.Scratch);
      WriteTestInput(task.Test - 1);
    }
    TSandboxJob job;
    job.Folder = task.Scratch;
    // Relative to the job's folder, which is the scratch folder.
    job.Program = name;
    job.OutputFile = runFolder + "/stdout.txt";
    job.ErrorFile = runFolder + "/stderr.txt";
    job.Limits.TimeMs = o_.LimitMs;
    job.Limits.MemoryKiB = o_.MemoryMiB * 1024;
    job.Limits.FileBytes = o_.FileBytes;
    job.Isolated = o_.Isolated;
    task.Run = StartSandboxed(job, o_.Supervisor);
    return true;
  }

  void FinishRun(TTask& task, const TRunFacts& facts) {
    const std::string runFolder = RunFolder(o_, o_.Submissions[task.Submission], task.Test);
    TRunRecord record;
    record.Facts = facts;
    record.Isolated = o_.Isolated;
    // Only the answers leave the scratch folder, and only as a plain file:
    // whatever else the program left there (links, pipes, forged tables) goes.
    std::string answers = FindIgnoringCase(task.Scratch, "Kraj.out");
    std::string bytes;
    bool haveAnswers = !answers.empty() && ReadRegularFile(answers, bytes);
    std::error_code ec;
    fs::remove_all(task.Scratch, ec);
    if (haveAnswers) {
      WriteFileAtomically(runFolder + "/Kraj.out", bytes);
      bytes.clear();
      // clear keeps the capacity; shrink_to_fit asks to release it, so a large Kraj.out is not
      // held in memory during the evaluation.
      bytes.shrink_to_fit();
      Evaluate(runFolder, task.Test, record);
    }
    // Written last, so a record's presence marks the run as done for a restarted batch.
    WriteFileAtomically(runFolder + "/" + kRecordName, RecordText(record));
  }

  // The evaluate command's own steps in the run's folder, with the run's time
  // as the candidate's, so the row is the window's row.
  void Evaluate(const std::string& runFolder, int test, TRunRecord& record) {
    // Every file name below is relative to the run folder.
    InFolder in(runFolder);
    // The wall time in microseconds as a fraction of a day (86400e6 microseconds): 1.5 s gives
    // 1.5e6 / 86400e6, about 0.0000174.
    CandidateRunTime = double(record.Facts.WallUs) / 86400e6;
    TNullView richEdit1, richEdit2;
    TPlainView memo2;
    TScoreDetail detail;
    try {
      // A RunError is kept in the record and leaves Evaluated false. Other exceptions propagate
      // and end the batch through Go.
      record.Evaluated = EvaluateCommand(test - 1, richEdit1, richEdit2, memo2, &detail);
    } catch (const RunError& e) {
      record.EvaluationError = e.what();
      return;
    }
    if (!record.Evaluated) return;
    record.Report = memo2.Lines;
    // The report is saved with CR LF line ends next to Kraj.out, so the page can link to it.
    WriteFileAtomically("p.vys", JoinCrLf(memo2.Lines));
    std::string table;
    ReadRegularFile("vysledky.vys", table);
    std::vector<std::string> tableLines = SplitLines(table);
    // The last line of vysledky.vys in the run folder is taken as this run's row; an empty or
    // missing file gives an empty row.
    record.Row = tableLines.empty() ? "" : tableLines.back();
    unlink("vysledky.vys");  // its one row is in the batch's table
    // One pair of maximum and earned points for each letter up to LastTask; the letters after it
    // keep zeros.
    for (char letter = 'a'; letter <= LastTask; ++letter)
      record.Points[size_t(letter - 'a')] = {TaskScore(letter).MaxPoints, TaskScore(letter).Earned};
    ReadTotals(record);
    // Copied index by index over the record's 14 letters.
    for (size_t i = 0; i < record.Missing.size(); ++i) record.Missing[i] = detail.Missing[i];
    record.Unmatched = detail.Unmatched;
    record.UnmatchedCount = detail.UnmatchedCount;
  }

  // Name, penalty and totals as the run report states them.
  static void ReadTotals(TRunRecord& record) {
    // The name is what follows the first '.' of the first line. A line "trest:5" gives Penalty -5,
    // and the last such line wins. The line before the last holds maximum, earned and percent: "40
    // 33 82.5%" gives Max 40, Earned 33 and Percent "82.5". A report of fewer than two lines keeps
    // the defaults, and a totals line that does not fully match leaves Percent empty.
    const std::vector<std::string>& lines = record.Report;
    if (lines.size() < 2) return;
    size_t dot = lines[0].find('.');
    record.Name = dot == std::string::npos ? "" : lines[0].substr(dot + 1);
    for (const std::string& line : lines) {
      int penalty = 0;
      if (std::sscanf(line.c_str(), "trest:%d", &penalty) == 1) record.Penalty = -penalty;
    }
    const std::string& totals = lines[lines.size() - 2];
    char percent[64] = {0};
    if (std::sscanf(totals.c_str(), "%d %d %63[^%]", &record.Max, &record.Earned, percent) == 3) record.Percent = percent;
  }
};

}  // namespace

std::string RunFolder(const TGradeOptions& options, const TSubmission& submission, int test) {
  // For example, test 2 of the submission folder "x" is Out/runs/x/test2.
  return options.Out + "/runs/" + submission.Folder + "/test" + std::to_string(test);
}

int GradeBatch(const TGradeOptions& options) {
  Batch batch(options);
  return batch.Go();
}
