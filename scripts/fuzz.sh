#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) in their own tree, build-fuzz/, with Clang's libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer, then runs them.
#   scripts/fuzz.sh --ci              replay every seed corpus, then fuzz each target briefly
#   scripts/fuzz.sh --seconds N [T..] fuzz the targets T (default: all) for N seconds each,
#                                     QUORBLE_FUZZ_PARALLEL (default 4) side by side, each in its
#                                     own working corpus under build-fuzz/
# The seed corpora in tests/fuzz/corpus/ are never written to; an input that crashes is kept
# as build-fuzz/findings/<target>/crash-*, and the summary lists executions and findings.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-fuzz"
mode=ci
seconds=4
targets=()
while (($#)); do
  case "$1" in
    --ci) mode=ci; shift ;;
    --seconds) mode=long; seconds=${2:?--seconds needs a number}; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

# Only the fuzz targets and what they link; no content, tests or phone library.
CC=clang CXX=clang++ QUORBLE_NO_NPM=1 "$here/scripts/bootstrap.sh" "$build" -DQUORBLE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBLE_WARNINGS_AS_ERRORS=ON -DQUORBLE_BUILD_TESTS=OFF -DQUORBLE_BUILD_BENCHMARKS=OFF \
  -DQUORBLE_BUILD_JNI=OFF -DQUORBLE_BUILD_CONTENT=OFF
cmake --build "$build" --target quorble_fuzzers -j"${QUORBLE_JOBS:-$(nproc)}"

corpus="$here/tests/fuzz/corpus"
((${#targets[@]})) || mapfile -t targets < <(ls "$corpus")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
# AddressSanitizer keeps the stack of every allocation and free in a store that is never
# emptied. Its fast unwinder follows frame pointers, and system libraries (tinyxml2) have
# none, so every stack taken inside them walks into stack garbage and is new: a long
# ad-setting run, when its JSON went through such a library, grew past 1.5 GB of such
# stacks while the heap stayed at 25 MB. Long runs keep three frames; a finding replayed
# on its own (build-fuzz/tests/fuzz/fuzz_<target> <file>) shows the full stacks.
[ "$mode" = long ] && ASAN_OPTIONS+=:malloc_context_size=3
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local target=$1 limit=$2
  local work="$build/work/$target" findings="$build/findings/$target" log="$build/logs/$target.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  local dict=()
  [ -f "$here/tests/fuzz/$target.dict" ] && dict=(-dict="$here/tests/fuzz/$target.dict")
  # Every seed must pass as it is before any fuzzing.
  "$build/tests/fuzz/fuzz_$target" -runs=0 "${dict[@]}" "$corpus/$target" >"$log.replay" 2>&1 || {
    cat "$log.replay"; echo "$target: a seed input fails"; echo "$target failed" >>"$build/failed"; return 1; }
  "$build/tests/fuzz/fuzz_$target" "$work" "$corpus/$target" "${dict[@]}" -max_total_time="$limit" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$log" 2>&1
}

rm -f "$build/failed"
# CI has two cores: one target at a time there; long runs go side by side.
parallel=1
[ "$mode" = long ] && parallel=${QUORBLE_FUZZ_PARALLEL:-4}
status=0
running=0
for t in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$t" "$seconds" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done

printf '%-14s %14s %8s\n' target executions findings
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" 2>/dev/null | grep -o '[0-9]*$' || echo 0)
  found=$(find "$build/findings/$t" -type f 2>/dev/null | wc -l)
  printf '%-14s %14s %8s\n' "$t" "${runs:-0}" "$found"
  if ((found)) || grep -q "ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:\|property broken" "$log" 2>/dev/null; then
    status=1
    echo "$t failed" >>"$build/failed"
    grep -m5 "ERROR\|runtime error\|property broken\|SUMMARY" "$log" || true
  fi
done
# The closing line CI reads: a target passes when its seeds and its fuzzing found nothing.
failed=0
for t in "${targets[@]}"; do
  grep -q "^$t " "$build/failed" 2>/dev/null && failed=$((failed + 1))
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
exit $status
