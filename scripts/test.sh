#!/usr/bin/env bash
# Installs what is needed, checks the format, builds everything with warnings
# as errors and checks the naming rule; builds the widget-free core alone
# under AddressSanitizer and UndefinedBehaviorSanitizer; runs each fuzz target
# for a few seconds, the core tests under the sanitizers, then every test;
# builds the Debian package and checks it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
jobs="$(nproc)"

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAN_WERROR=ON
cmake --build "$here/build" --target format-check
cmake --build "$here/build" -j "$jobs"
cmake --build "$here/build" --target naming-check

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVAN_WERROR=ON \
      -DKELVAN_CORE_ONLY=ON -DKELVAN_SANITIZE=ON
cmake --build "$here/build-asan" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# What failed, repeated at the very end where a log's tail shows it.
failed=()
# The tests that failed in a ctest build folder, one line each.
failed_tests() {
  local list="$1/Testing/Temporary/LastTestsFailed.log"
  if [ -f "$list" ]; then sed 's/^/    /' "$list"; fi
}

# A fixed seed: the same inputs on every run, so that the test command
# passes or fails alike each time (scripts/fuzz.sh without --seed explores).
echo "== fuzz targets, briefly (scripts/fuzz.sh SECONDS runs them longer)"
bash "$here/scripts/fuzz.sh" "${KELVAN_FUZZ_SECONDS:-10}" --seed="${KELVAN_FUZZ_SEED:-1}" ||
  failed+=("fuzz targets (inputs in build-fuzz/crashes):
$(sed 's/^/    /' "$here/build-fuzz/failed-targets.txt" 2>/dev/null || true)")
echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
rm -f "$here/build-asan/Testing/Temporary/LastTestsFailed.log"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" ||
  failed+=("core tests under the sanitizers:
$(failed_tests "$here/build-asan")")
echo "== all tests"
rm -f "$here/build/Testing/Temporary/LastTestsFailed.log"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" ||
  failed+=("tests:
$(failed_tests "$here/build")")
echo "== the Debian package (Release build in build-package), then its checks"
if KELVAN_JOBS="$jobs" bash "$here/scripts/package.sh"; then
  bash "$here/tests/packaging/check-package.sh" || failed+=("the package's checks")
else
  failed+=("the package could not be built")
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "== FAILED:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "== all passed"
