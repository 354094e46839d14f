#!/usr/bin/env bash
# Runs clang-tidy's naming rule (.clang-tidy) over the program's sources and
# fails on any finding. Needs a configured build folder for the compilation
# database and the generated headers.
#   bash scripts/check-naming.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
cd "$here"
find src -name '*.cpp' -print0 | sort -z |
  xargs -0 -P "$(nproc)" -n 6 clang-tidy -p "$build" --quiet "-checks=-*,readability-identifier-naming" \
    "-warnings-as-errors=*" "-header-filter=$here/src/.*"
echo "naming: every name in src/ follows the rule"
