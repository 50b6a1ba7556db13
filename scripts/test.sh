#!/usr/bin/env bash
# The whole test suite: the normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

scripts/setup.sh build
ctest --test-dir build --output-on-failure -j2

scripts/setup.sh build-asan -DBELVIK_SANITIZE=ON -DBELVIK_WINDOW=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2

if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
