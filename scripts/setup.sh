#!/usr/bin/env bash
# Installs what the build needs on a fresh Debian machine (only what is missing),
# then configures and builds into build/ (or the directory given as $1, with the
# further CMake arguments after it).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ clang cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
          libgl-dev libclang-rt-14-dev xvfb xauth xdotool imagemagick fonts-dejavu-core
          fonts-liberation nlohmann-json3-dev dpkg-dev file desktop-file-utils
          bubblewrap fp-compiler gcc hyperfine jq time)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir"
