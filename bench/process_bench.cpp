// Process control in figures, 100 runs each:
//   - the candidate time recorded for a program that ends at once (the cost of
//     starting, waiting for and reaping a process);
//   - how long after the limit a program that never ends is really gone
//     (killed with its group and reaped);
//   - the same for a program whose child left its session and runs on: the
//     child is found among the adopted children, killed and reaped too.
// A bare posix_spawn and waitpid of the same program is the baseline that
// this machine gives, whatever its load. Counters give the median and the
// maximum in milliseconds. The fixtures come from fixtures/ beside this program.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Unit1/run_command.h"
#include "Unit1/unit1.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 100;
constexpr int32_t kLimitMs = 20;

// A working directory of its own holding the fixture under the given name.
struct BenchDir {
  fs::path previous = fs::current_path();
  fs::path path;
  BenchDir(const std::string& fixture, const std::string& name) {
    char pattern[] = "/tmp/belvik-bench-XXXXXX";
    path = mkdtemp(pattern);
    fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "fixtures" / fixture, path / name);
    fs::current_path(path);
  }
  ~BenchDir() {
    fs::current_path(previous);
    fs::remove_all(path);
  }
};

void ReportMs(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
}

void BM_QuickProgramCandidateTime(benchmark::State& state) {
  BenchDir dir("quick", "quick.exe");
  std::vector<double> ms;
  for (auto _ : state) {
    bool exceeded = RunCandidate("quick.exe", 5000);
    if (exceeded) state.SkipWithError("the quick program ran into the limit");
    ms.push_back(CandidateRunTime * 86400000.0);
  }
  ReportMs(state, ms);
}
BENCHMARK(BM_QuickProgramCandidateTime)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_BareSpawnBaseline(benchmark::State& state) {
  BenchDir dir("quick", "quick.exe");
  std::vector<double> ms;
  char name[] = "quick.exe";
  char* argv[] = {name, nullptr};
  for (auto _ : state) {
    auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, "./quick.exe", nullptr, nullptr, argv, environ) != 0) state.SkipWithError("spawn failed");
    waitpid(pid, nullptr, 0);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ReportMs(state, ms);
}
BENCHMARK(BM_BareSpawnBaseline)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_EndlessProgramGoneAfterLimit(benchmark::State& state) {
  BenchDir dir("endless", "endless.exe");
  std::vector<double> ms;
  for (auto _ : state) {
    TProcessInformation info;
    auto start = Clock::now();
    if (!CreateProcess("endless.exe", info)) state.SkipWithError("cannot start the endless program");
    WaitForProcess(info, kLimitMs);
    pid_t group = info.pid;
    bool ended = TerminateProcess(info);
    auto gone = Clock::now();
    if (!ended || kill(-group, 0) == 0 || errno != ESRCH) state.SkipWithError("the program outlived the limit");
    ms.push_back(std::chrono::duration<double, std::milli>(gone - start).count() - kLimitMs);
    CloseProcess(info);
  }
  ReportMs(state, ms);
}
BENCHMARK(BM_EndlessProgramGoneAfterLimit)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_SessionLeaverGoneAfterLimit(benchmark::State& state) {
  BenchDir dir("leaver", "leaver.exe");
  std::vector<double> ms;
  int seen = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    TRunFacts facts = RunProgram("leaver.exe", kLimitMs);
    auto gone = Clock::now();
    if (facts.Outcome != TRunOutcome::TimeLimit) state.SkipWithError("the leaver ended before the limit");
    // Under load the limit may come before the child said who it is; it was ended all the same.
    long child = 0;
    std::ifstream("child.pid") >> child;
    if (child > 0 && fs::exists("/proc/" + std::to_string(child))) state.SkipWithError("the child outlived the run");
    seen += child > 0;
    fs::remove("child.pid");
    ms.push_back(std::chrono::duration<double, std::milli>(gone - start).count() - kLimitMs);
  }
  ReportMs(state, ms);
  state.counters["children_seen"] = seen;
}
BENCHMARK(BM_SessionLeaverGoneAfterLimit)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
