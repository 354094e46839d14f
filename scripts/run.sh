#!/usr/bin/env bash
# Installs what is needed, builds the configurator and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target Kelvan_IOLink_Slave kelvan-cli
exec "$here/build/bin/Kelvan_IOLink_Slave"
