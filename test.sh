#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: ./test.sh [--sanitize]
# Warnings are errors here (not in ./play.sh), so nothing lands with one.
# --sanitize runs the suite in a second build tree instead, built with Clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer; that tree reuses the content (art, word
# list) of the first. The first tree is GCC's, so the two runs cover both compilers.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$here/tests/sanitizer/lsan.supp"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$here/scripts/bootstrap.sh" "$here/build" -DQUORBLE_WARNINGS_AS_ERRORS=ON
if [ "${1:-}" = "--sanitize" ]; then
  # The sanitizer tree reads the content (art, word list) of the first tree; only that is built there.
  cmake --build "$here/build" --target quorble_content -j"$jobs"
  build="$here/build-asan"
  # A tree configured with another compiler cannot switch in place.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  "$here/scripts/bootstrap.sh" "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON -DQUORBLE_WARNINGS_AS_ERRORS=ON \
    -DQUORBLE_BUILD_BENCHMARKS=OFF -DQUORBLE_BUILD_CONTENT=OFF -DQUORBLE_EXTERNAL_ASSET_DIR="$here/build/assets"
  cmake --build "$build" -j"$jobs"
else
  build="$here/build"
  cmake --build "$build" -j"$jobs"
fi
# Tests labelled "long" (hundreds of rounds of a race) are left out: ctest -L long runs them.
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE long
