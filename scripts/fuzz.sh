#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) from the
# seeds in tests/fuzz/corpus. New inputs go to a scratch folder, never into
# the repository; a crash leaves its input in build-fuzz/crashes/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$here/build-fuzz"
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAN_CORE_ONLY=ON \
  -DKELVAN_BUILD_TESTS=OFF -DKELVAN_FUZZ=ON -DKELVAN_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for t in "$build"/bin/fuzz_*; do targets+=("$(basename "$t")"); done
fi
mkdir -p "$build/crashes"
status=0
for t in "${targets[@]}"; do
  scratch="$(mktemp -d)"
  seeds="$here/tests/fuzz/corpus/${t#fuzz_}"
  echo "== $t for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/crashes/$t-" -print_final_stats=0 "$scratch" "$seeds" >"$build/$t.log" 2>&1; then
    echo "$t FAILED:"; tail -n 40 "$build/$t.log"; status=1
  else
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$build/$t.log" | tail -n 1 || true
  fi
  rm -rf "$scratch"
done
exit $status
