#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers in
# build-fuzz/ and runs each for a fixed short time (FUZZ_SECONDS, default 45)
# from its seeds in fuzz/seeds/<target>/. A crash or a failed check stops the
# script with the fuzzer's report and the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD  # the targets work in a directory of their own: paths given to them are absolute
seconds=${FUZZ_SECONDS:-45}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBELVIK_FUZZ=ON -DBELVIK_WINDOW=OFF >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus=$root/build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
  echo "Fuzzing $target for ${seconds}s"
  "build-fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/$target-" "$corpus" "${seeds[@]}"
done
