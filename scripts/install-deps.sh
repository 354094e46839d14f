#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the configurator.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6network6 libqt6widgets6 libqt6test6 qt6-svg-dev
  poppler-utils
  dpkg-dev fakeroot file desktop-file-utils appstream lintian
  libgl-dev libegl-dev libvulkan-dev
  libpugixml-dev
  libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils libx11-dev
  libxml2-utils
  fonts-dejavu-core
  iproute2 iputils-ping
  clang libclang-rt-14-dev clang-format clang-tidy
  ccache
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
