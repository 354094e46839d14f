#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each, one after the other, for SECONDS
# (default 60) or for N executions from the seeds in tests/fuzz/corpus. New
# inputs go to a scratch folder, never into the repository; a crash leaves its
# input in build-fuzz/crashes/. For each target it prints the runs done, the
# resident memory at libFuzzer's status lines (a leak shows as a rise that
# does not stop after warm-up) and the peak. ASAN_OPTIONS from the caller are
# added; quarantine_size_mb=0 leaves only the program's own memory in the
# figures (the sanitizer's quarantine of freed blocks otherwise holds some
# hundred megabytes spread over its size classes, and that spread drifts).
#   bash scripts/fuzz.sh [SECONDS | --runs=N] [--seed=N] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
limit=(-max_total_time=60)
seed=()
targets=()
for arg in "$@"; do
  case "$arg" in
    --runs=*) limit=(-runs="${arg#--runs=}") ;;
    --seed=*) seed=(-seed="${arg#--seed=}") ;;
    [0-9]*) limit=(-max_total_time="$arg") ;;
    *) targets+=("$arg") ;;
  esac
done
build="$here/build-fuzz"
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAN_CORE_ONLY=ON \
  -DKELVAN_BUILD_TESTS=OFF -DKELVAN_FUZZ=ON -DKELVAN_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ "${#targets[@]}" -eq 0 ]; then
  for t in "$build"/bin/fuzz_*; do targets+=("$(basename "$t")"); done
fi
mkdir -p "$build/crashes"
# The targets that failed, with libFuzzer's one-line summary of why.
failures="$build/failed-targets.txt"
: >"$failures"
status=0
for t in "${targets[@]}"; do
  scratch="$(mktemp -d)"
  seeds="$here/tests/fuzz/corpus/${t#fuzz_}"
  log="$build/$t.log"
  echo "== $t (${limit[0]#-})"
  if ! ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$build/bin/$t" "${limit[@]}" "${seed[@]}" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 "$scratch" "$seeds" >"$log" 2>&1; then
    echo "$t FAILED:"; tail -n 40 "$log"; status=1
    echo "$t: $(grep -m1 -E '^(SUMMARY|==[0-9]+== ERROR|ERROR)' "$log" || echo 'see its log')" >>"$failures"
  else
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$log" | tail -n 1 || true
    # "#65536 pulse ... rss: 315Mb" -> "65536:315"
    echo "rss MB by runs: $(sed -nE 's/^#([0-9]+)[[:space:]]+(INITED|pulse|DONE) .* rss: ([0-9]+)Mb.*/\1:\3/p' "$log" |
      tr '\n' ' ')"
    runs="$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log")"
    peak="$(sed -nE 's/^stat::peak_rss_mb: *([0-9]+)/\1/p' "$log")"
    echo "$t: ${runs:-?} runs, peak RSS ${peak:-?} MB"
  fi
  rm -rf "$scratch"
done
exit $status
