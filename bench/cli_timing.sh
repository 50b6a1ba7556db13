#!/usr/bin/env bash
# Prints how the command-line program compares with what bounds it:
#   - `belvik-cli evaluate` of a 2,000,000-line "Kraj.out" (62 bytes a line)
#     against `wc -l` on the same file, and the evaluation's peak memory;
#   - `belvik-cli reference` as a whole process against a program that does
#     nothing (the quick candidate fixture), with no "pp.pp" left from before,
#     as in the evaluate command.
# Medians of hyperfine's runs, wall clock, and the CPU time of each process.
# Run after a build: bench/cli_timing.sh [BUILD_DIR] [LINES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
lines=${2:-2000000}
for tool in hyperfine jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/belvik-timing-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Answers in the reference's style, every letter, numbers varying, after a name line.
awk -v lines="$lines" 'BEGIN {
  printf "MENO: Novy Ziak 1A G.Obec\r\n"
  x = 12345
  for (i = 1; i < lines; i++) {
    x = (x * 1103515245 + 12345) % 4294967296
    l = sprintf("%c) %d %d 5 3 4 6 7 8 9 1 2", 97 + i % 14, int(x / 256) % 1000, int(x / 16) % 97)
    while (length(l) < 60) l = l " 7"
    printf "%s\r\n", substr(l, 1, 60)
  }
}' > Kraj.out

# name, command...: the median wall time and the mean CPU time (user + system) in ms.
measure() {
  local name=$1
  shift
  hyperfine -N --style none --warmup 3 --runs 30 "$@" --export-json times.json >/dev/null 2>&1
  jq -r --arg name "$name" '.results[] | [.command, .median * 1000, (.user + .system) * 1000] |
    "  \(.[0]):  median \(.[1] * 100 | round / 100) ms, CPU \(.[2] * 100 | round / 100) ms"' times.json
}

echo "evaluate, $lines lines of 62 bytes ($(stat -c %s Kraj.out) bytes):"
measure evaluate "wc -l Kraj.out" "$build/belvik-cli evaluate"
/usr/bin/time -f "  peak memory of belvik-cli evaluate: %M KiB" "$build/belvik-cli" evaluate >/dev/null

echo "reference, test 1, against a program that does nothing:"
"$build/belvik-cli" input 1
measure reference --prepare "rm -f pp.pp" "$build/fixtures/quick" "$build/belvik-cli reference"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
