// Throughput of the text-file layer: numbers read from a file and real texts
// formatted, in items per second.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/textfile.h"

namespace {

constexpr int kNumbers = 200000;

// A scratch directory for the input files, removed at exit.
const std::string& ScratchDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/belvik-bench-XXXXXX";
    std::string d = mkdtemp(pattern);
    std::atexit([] {
      std::remove((ScratchDir() + "/ints.txt").c_str());
      std::remove((ScratchDir() + "/reals.txt").c_str());
      rmdir(ScratchDir().c_str());
    });
    return d;
  }();
  return dir;
}

// Writes kNumbers numbers, ten to a line, through the layer itself.
std::string MakeFile(const char* name, bool reals) {
  std::string path = ScratchDir() + "/" + name;
  std::mt19937 rng(7);
  TextFile f;
  OpenWrite(f, path);
  for (int i = 0; i < kNumbers; ++i) {
    int32_t v = int32_t(rng() % 2000001) - 1000000;
    if (reals)
      WriteReal(f, v / 128.0L, 0, 4);
    else
      WriteInt(f, v, 0);
    if (i % 10 == 9)
      WriteLn(f);
    else
      WriteChar(f, ' ');
  }
  Close(f);
  return path;
}

void BM_ReadInts(benchmark::State& state) {
  static const std::string path = MakeFile("ints.txt", false);
  int64_t sum = 0;
  for (auto _ : state) {
    TextFile f;
    OpenRead(f, path);
    for (int i = 0; i < kNumbers; ++i) sum += ReadInt(f);
    Close(f);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ReadInts)->Unit(benchmark::kMillisecond);

void BM_ReadReals(benchmark::State& state) {
  static const std::string path = MakeFile("reals.txt", true);
  double sum = 0;
  for (auto _ : state) {
    TextFile f;
    OpenRead(f, path);
    for (int i = 0; i < kNumbers; ++i) sum += ReadReal(f);
    Close(f);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ReadReals)->Unit(benchmark::kMillisecond);

// Values of the magnitudes the result files hold, and some large ones that
// take the scaling loop.
void BM_RealText(benchmark::State& state) {
  std::mt19937_64 rng(11);
  std::vector<Extended> values(4096);
  for (Extended& v : values) v = std::ldexp(Extended(rng() >> 11), int(rng() % 80) - 63);
  size_t i = 0, bytes = 0;
  for (auto _ : state) {
    std::string s = RealText(values[i++ & 4095], 2);
    bytes += s.size();
    benchmark::DoNotOptimize(s);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealText);

}  // namespace
