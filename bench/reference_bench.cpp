// RunReference on each stored test set: the whole reference result file,
// files included, as the evaluate command times it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "u110/grid.h"
#include "u110/reference.h"
#include "u110/testsets.h"

namespace {

// Runs on the stored set state.range(0); with fresh, every run writes a new
// "pp.pp", as in the evaluate command (which deletes it after each
// evaluation), else it rewrites the one the run before left.
void RunReferenceOnSet(benchmark::State& state, bool fresh) {
  char pattern[] = "/tmp/belvik-bench-XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const int set = int(state.range(0));
  GroupOffset = set <= 3 ? 0 : 3;
  WriteTestInput((set - 1) % 3);
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      unlink("pp.pp");
      state.ResumeTiming();
    }
    Board = TGrid{};  // as after program start
    RunReference("pp.pp");
  }
  GroupOffset = 0;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

void BM_RunReference(benchmark::State& state) { RunReferenceOnSet(state, false); }
void BM_RunReferenceFresh(benchmark::State& state) { RunReferenceOnSet(state, true); }
BENCHMARK(BM_RunReference)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunReferenceFresh)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
