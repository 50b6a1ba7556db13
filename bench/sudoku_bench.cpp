// The sudoku solver on each stored puzzle, and tasks f) to k) on each stored
// set with their files, as a reference run executes them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "u110/grid.h"
#include "u110/reference.h"
#include "u110/solver.h"
#include "u110/tasks.h"
#include "u110/testsets.h"

namespace {

// The puzzle of a stored set (its input lines 13 to 21).
TCells StoredPuzzle(int set) {
  TCells cells;
  for (int row = 1; row <= 9; ++row) ApplyGridRow(cells, row, TestSets[set - 1][12 + row - 1]);
  return cells;
}

void BM_SolveGrid(benchmark::State& state) {
  const TCells puzzle = StoredPuzzle(int(state.range(0)));
  TGrid grid;
  for (auto _ : state) {
    SolveGrid(grid, puzzle);
    benchmark::DoNotOptimize(grid.Cells);
  }
  if (!grid.Solved) state.SkipWithError("puzzle not solved");
}
BENCHMARK(BM_SolveGrid)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void BM_TasksFToK(benchmark::State& state) {
  char pattern[] = "/tmp/belvik-bench-XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const int set = int(state.range(0));
  {
    std::ofstream input("VSTUP.IN", std::ios::binary);
    for (int line = 4; line <= 24; ++line) input << TestSets[set - 1][line - 1] << "\r\n";
  }
  for (auto _ : state) {
    Board = TGrid{};
    OpenWrite(ResultFile, "pp.pp");
    OpenRead(InputFile, "VSTUP.IN");
    TaskF();
    TaskG();
    TaskH();
    TaskI();
    TaskJ();
    TaskK();
    Close(ResultFile);
    Close(InputFile);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TasksFToK)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
