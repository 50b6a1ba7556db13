#!/usr/bin/env bash
# Builds the test bench and starts its window in a working directory: by
# default demo/, prepared with the two example candidate programs (correct.exe
# and mistakes.exe); with a directory argument, in that directory as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -gt 1 ]; then
  echo "usage: $0 [DIRECTORY]" >&2
  exit 2
fi

# Set-up first, so that xvfb-run is there for the hint below.
"$root/scripts/setup.sh" build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "start.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Run it on a desktop, or under a virtual one:  xvfb-run $0 ${*:-}" >&2
  exit 1
fi

if [ $# -eq 1 ]; then
  workdir="$1"
  if [ ! -d "$workdir" ]; then
    echo "start.sh: $workdir is not a directory" >&2
    exit 1
  fi
else
  workdir="$root/demo"
  mkdir -p "$workdir"
  cp "$root/build/examples/correct" "$workdir/correct.exe"
  cp "$root/build/examples/mistakes" "$workdir/mistakes.exe"
fi

cd "$workdir"
exec "$root/build/Belvik.exe"
