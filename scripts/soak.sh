#!/usr/bin/env bash
# Soak of the run's clean-up: runs a program whose child leaves the session
# and keeps writing a file, many times under a short limit, through
# belvik-cli run, and counts what is left afterwards: processes still running
# and zombies (0 and 0 expected). Half of the runs use a program that ends at
# once after its child has left, half one that runs past the limit.
#
#   scripts/soak.sh [BUILD_DIR] [RUNS] [LIMIT_MS]     (defaults: build 1000 30)
set -euo pipefail
build=${1:-build}
runs=${2:-1000}
limit=${3:-30}
cli=$(realpath "$build/belvik-cli")
fixture=$(realpath "$build/fixtures/leaver")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$fixture" leaver.exe
cp "$fixture" leaverquit.exe

# The state letter of a process of ours (comm starting with "leaver"), or nothing.
state_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ $stat == "$1 (leaver"* ]] || return 0
  stat=${stat##*) }
  echo "${stat%% *}"
}

survivors=0 zombies=0 children=0
start=$(date +%s%N)
for ((i = 1; i <= runs; i++)); do
  program=leaver.exe
  ((i % 2)) && program=leaverquit.exe
  rm -f child.pid
  "$cli" run "$program" --limit "$limit" >/dev/null
  [[ -s child.pid ]] || continue  # ended before its child had left
  children=$((children + 1))
  case $(state_of "$(<child.pid)") in
    "") ;;
    Z) zombies=$((zombies + 1)) ;;
    *) survivors=$((survivors + 1)) ;;
  esac
done
end=$(date +%s%N)

# Anything of the program still around, whether or not its id was written.
left=()
for stat in /proc/[0-9]*/stat; do
  pid=${stat#/proc/}
  pid=${pid%/stat}
  state=$(state_of "$pid")
  [[ -n $state ]] && left+=("$pid:$state")
done

printf 'runs: %d (limit %d ms), children that left the session: %d\n' "$runs" "$limit" "$children"
printf 'survivors: %d, zombies: %d, processes of the program left at the end: %d\n' \
  "$survivors" "$zombies" "${#left[@]}"
awk -v ns=$((end - start)) -v runs="$runs" 'BEGIN { printf "time: %.1f s (%.1f ms per run)\n", ns / 1e9, ns / 1e6 / runs }'
for entry in "${left[@]}"; do kill -9 "${entry%%:*}" 2>/dev/null || true; done
[[ $survivors -eq 0 && $zombies -eq 0 && ${#left[@]} -eq 0 ]]
