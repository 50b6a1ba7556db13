// Tasks b) and l) to n) on each stored set's input line. Opening and closing
// the files is left out of the timing: it costs milliseconds of file-system
// latency that would hide the tasks' own work. Task m) of set 6 examines some
// 3,200 odd k, each an S(k) of about fifteen base-3 levels. The iteration
// count is fixed because every paused open and close still takes real time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "u110/reference.h"
#include "u110/tasks.h"
#include "u110/testsets.h"

namespace {

// Runs step on one stored line, as "VSTUP.IN" in a directory of its own.
void RunStepOnLine(benchmark::State& state, int line, void (*step)()) {
  char pattern[] = "/tmp/belvik-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("VSTUP.IN", std::ios::binary) << TestSets[state.range(0) - 1][line] << "\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    OpenWrite(ResultFile, "pp.pp");
    OpenRead(InputFile, "VSTUP.IN");
    state.ResumeTiming();
    step();
    state.PauseTiming();
    Close(ResultFile);
    Close(InputFile);
    state.ResumeTiming();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

void BM_TaskB(benchmark::State& state) { RunStepOnLine(state, 0, TaskB); }
BENCHMARK(BM_TaskB)->DenseRange(1, 6)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_TaskLMN(benchmark::State& state) { RunStepOnLine(state, 24, TaskLMN); }
BENCHMARK(BM_TaskLMN)->DenseRange(1, 6)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
