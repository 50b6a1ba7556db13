#!/usr/bin/env bash
# Figures of belvik-cli grade: thirty copies of the example programs (fifteen
# of each) on the three tests with --jobs 2, in the sandbox and without it;
# the batch's wall time against the sum of the runs' own times; the time the
# sandbox adds per run; the grader's peak memory. Needs a built build/ (or the
# build folder given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$(realpath "$build/belvik-cli")
work=$(mktemp -d /tmp/belvik-grade-figures-XXXXXX)
trap 'rm -rf "$work"' EXIT

for i in $(seq -w 1 15); do
  cp "$build/examples/correct" "$work/correct$i.exe"
  cp "$build/examples/mistakes" "$work/mistakes$i.exe"
done
cp "$build/fixtures/quick" "$work/quick.exe"

# Wall time of a batch in ms, and with GNU time the grader's peak memory.
batch() {
  local out=$1; shift
  rm -rf "$out"
  local start end
  start=$(date +%s%N)
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o "$out.rss" "$cli" grade --jobs 2 --out "$out" "$@" 2>/dev/null
  else
    "$cli" grade --jobs 2 --out "$out" "$@" 2>/dev/null
  fi
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# Sum, mean and median of the runs' own wall times (CSV column 7) in ms.
own_times() {
  local median
  median=$(tail -n +2 "$1/vysledky.csv" | cut -d, -f7 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -F, -v median="$median" 'NR > 1 { sum += $7; n++ }
    END { printf "%.1f ms over %d runs, mean %.2f ms, median %s ms", sum, n, sum / n, median }' "$1/vysledky.csv"
}

cd "$work"
subs=(correct*.exe mistakes*.exe)
for mode in sandbox bare; do
  flags=(); [ $mode = bare ] && flags=(--no-sandbox)
  wall=$(batch "out-$mode" "${flags[@]}" "${subs[@]}")
  echo "$mode: 30 submissions x 3 tests, --jobs 2: wall $wall ms; runs' own times $(own_times "out-$mode")"
  [ -f "out-$mode.rss" ] && echo "$mode: grader peak memory $(cat "out-$mode.rss") KiB"
done

# The sandbox's cost per run: a program that ends at once, 90 runs each way.
for i in $(seq -w 1 30); do cp quick.exe "q$i"; done
for mode in sandbox bare; do
  flags=(); [ $mode = bare ] && flags=(--no-sandbox)
  wall=$(batch "quick-$mode" "${flags[@]}" q[0-9]*)
  echo "$mode: quick program, 90 runs: batch wall $wall ms; own times $(own_times "quick-$mode")"
done
