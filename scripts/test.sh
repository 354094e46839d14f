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
status=0
echo "== fuzz targets, briefly (scripts/fuzz.sh SECONDS runs them longer)"
bash "$here/scripts/fuzz.sh" "${KELVAN_FUZZ_SECONDS:-10}" || status=1
echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" || status=1
echo "== all tests"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" || status=1
echo "== the Debian package (Release build in build-package), then its checks"
if KELVAN_JOBS="$jobs" bash "$here/scripts/package.sh"; then
  bash "$here/tests/packaging/check-package.sh" || status=1
else
  echo "the package could not be built" >&2
  status=1
fi
exit $status
