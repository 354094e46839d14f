#!/usr/bin/env bash
# Builds the Debian package build-package/kelvan_<version>_<arch>.deb: a
# Release build in the Debian layout (tests off), then CPack's DEB generator
# (dependencies from dpkg-shlibdeps). KELVAN_JOBS limits the parallel jobs.
# The compiler and linker get Debian's hardening flags, as any package of
# the distribution (dpkg-buildflags: stack protector, fortified functions,
# read-only relocations, immediate binding).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
jobs="${KELVAN_JOBS:-$(nproc)}"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVAN_WERROR=ON \
      -DKELVAN_BUILD_TESTS=OFF -DKELVAN_DEBIAN_LAYOUT=ON \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j "$jobs"
rm -f "$build"/kelvan_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/kelvan_*.deb
