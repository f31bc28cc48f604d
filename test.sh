#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: ./test.sh [--sanitize]
# --sanitize runs the suite again in a second build tree under AddressSanitizer and
# UndefinedBehaviorSanitizer; that tree reuses the content (art, word list) of the first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$here/scripts/bootstrap.sh" "$here/build"
cmake --build "$here/build" -j"$jobs"
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-asan"
  "$here/scripts/bootstrap.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON \
    -DQUORBLE_BUILD_BENCHMARKS=OFF -DQUORBLE_BUILD_CONTENT=OFF -DQUORBLE_EXTERNAL_ASSET_DIR="$here/build/assets"
  cmake --build "$build" -j"$jobs"
else
  build="$here/build"
fi
ctest --test-dir "$build" --output-on-failure -j"$jobs"
