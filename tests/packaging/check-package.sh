#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built: its name, its
# fields, the exact list of files, the shipped files byte for byte against the
# sources, the desktop entry and metainfo against their validators, the
# package against lintian, and that the extracted kelvan-cli runs. A missing
# package is a failure, not a skip.
# Usage: check-package.sh [PACKAGE]   (default: build-package/kelvan_<version>_<arch>.deb)
set -uo pipefail
export LC_ALL=C
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
version="$(sed -n 's/^project(Kelvan VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
deb="${1:-$here/build-package/kelvan_${version}_${arch}.deb}"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if [[ ! -f "$deb" ]]; then
  echo "FAIL: no package $deb (build it with: bash scripts/package.sh)" >&2
  exit 1
fi
[[ "$(basename "$deb")" == "kelvan_${version}_${arch}.deb" ]] || fail "file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == kelvan ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
[[ "$(field Description)" == *IO-Link* ]] || fail "Description: $(field Description)"
depends="$(field Depends)"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libpugixml1v5 libzip4; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# The exact set of paths: a missing file or a stray one both fail.
listing="$(mktemp)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp" "$listing"' EXIT
dpkg-deb -c "$deb" | awk '{ p = $6; sub(/^\.\//, "", p); if (p != "" && p !~ /\/$/) print p }' | sort > "$listing"
if ! diff -u "$here/tests/packaging/expected-files.txt" "$listing" >&2; then
  fail "the package's files differ from tests/packaging/expected-files.txt"
fi

dpkg-deb -x "$deb" "$tmp" || fail "dpkg-deb -x"
lib="$tmp/usr/lib/kelvan"
same() {  # same SOURCE INSTALLED
  cmp -s "$1" "$2" || fail "$2 differs from $1"
}
for f in English.lng Italian.lng German.lng English.bmp Italian.bmp German.bmp DefaultFlag.bmp; do
  same "$here/resources/lang/$f" "$lib/LANGUAGE/$f"
done
for f in Talvex-pic.png Talvex-icon.png Talvex-logo.png; do
  same "$here/resources/iodd/$f" "$lib/IODD/$f"
done
for n in 16 32 48 64 128 256; do
  same "$here/packaging/icons/$n.png" "$tmp/usr/share/icons/hicolor/${n}x${n}/apps/kelvan.png"
done
same "$here/packaging/example.talvex.Kelvan.desktop" "$tmp/usr/share/applications/example.talvex.Kelvan.desktop"
same "$here/packaging/copyright" "$tmp/usr/share/doc/kelvan/copyright"
same "$here/packaging/example.talvex.Kelvan.metainfo.xml" "$tmp/usr/share/metainfo/example.talvex.Kelvan.metainfo.xml"
zcat "$tmp/usr/share/man/man1/kelvan-cli.1.gz" | cmp -s "$here/packaging/kelvan-cli.1" - || fail "man page differs"
zcat "$tmp/usr/share/man/man1/kelvan.1.gz" | cmp -s "$here/packaging/kelvan.1" - || fail "kelvan man page differs"
zcat "$tmp/usr/share/doc/kelvan/changelog.gz" | cmp -s "$here/packaging/changelog" - || fail "changelog differs"
# The changelog's newest entry is this version.
[[ "$(head -n 1 "$here/packaging/changelog")" == "kelvan ($version) "* ]] || fail "changelog does not start with $version"

[[ "$(readlink "$tmp/usr/bin/kelvan")" == ../lib/kelvan/Kelvan_IOLink_Slave ]] || fail "usr/bin/kelvan link"
[[ "$(readlink "$tmp/usr/bin/kelvan-cli")" == ../lib/kelvan/kelvan-cli ]] || fail "usr/bin/kelvan-cli link"

desktop-file-validate "$tmp/usr/share/applications/example.talvex.Kelvan.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$tmp/usr/share/metainfo/example.talvex.Kelvan.metainfo.xml" >&2 || fail "metainfo"
# Debian's own package checker: no error and no warning.
lintian_out="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges')"
if grep -qE '^[EW]: ' <<<"$lintian_out"; then
  echo "$lintian_out" >&2
  fail "lintian"
fi

# The extracted programs run (system libraries), directly and through the link.
for cli in "$lib/kelvan-cli" "$tmp/usr/bin/kelvan-cli"; do
  out="$("$cli" --version 2>&1)"
  [[ "$out" == "kelvan-cli $version" ]] || fail "$cli --version printed: $out"
done
# The link resolves to the program's folder, where its LANGUAGE folder lies.
out="$("$tmp/usr/bin/kelvan-cli" strings Italian 2>&1 | grep -a '^STR2100 = ')"
[[ "$out" == *Cartella* ]] || fail "kelvan-cli strings Italian through the link: $out"

if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): all checks passed"
