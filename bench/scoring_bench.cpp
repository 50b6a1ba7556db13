// Scoring a candidate file of many lines against a real reference file: the
// loading, sorting and look-ups must stay O(n log n) in the candidate's lines.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Unit1/scoring.h"
#include "u110/reference.h"
#include "u110/testsets.h"

namespace {

// Answers in the reference's style, every letter, numbers varying, so that
// the sort sees many distinct lines sharing long prefixes.
void WriteCandidate(const std::string& name, int64_t lines) {
  std::ofstream out(name, std::ios::binary);
  out << "MENO: Novy Ziak 1A G.Obec\r\n";
  uint32_t x = 12345;
  for (int64_t i = 1; i < lines; ++i) {
    x = x * 1103515245u + 12345u;
    char letter = char('a' + i % 14);
    out << letter << ") " << (x >> 8) % 1000 << ' ' << (x >> 4) % 97 << " 5 3 4 6 7 8 9 1 2\r\n";
  }
}

void BM_ScoreResults(benchmark::State& state) {
  auto previous = std::filesystem::current_path();
  char pattern[] = "/tmp/belvik-bench-XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  WriteTestInput(2);
  RunReference("pp.pp");
  WriteCandidate("Kraj.out", state.range(0));

  for (auto _ : state) {
    TScoreResult score = ScoreResults("Kraj.out", "pp.pp");
    benchmark::DoNotOptimize(score.TotalEarned);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScoreResults)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
