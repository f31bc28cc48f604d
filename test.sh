#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: ./test.sh [--sanitize]
# --sanitize builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc)
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-asan"
  "$here/scripts/bootstrap.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON -DQUORBLE_BUILD_BENCHMARKS=OFF
else
  build="$here/build"
  "$here/scripts/bootstrap.sh" "$build"
fi
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j"$jobs"
