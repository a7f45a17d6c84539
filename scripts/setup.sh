#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Rivulon need, when they are
# missing. Safe to run again: it only calls apt-get when a package is absent.
#   bash scripts/setup.sh            the Linux build, its tests and running the game
#   bash scripts/setup.sh packages   also the Windows cross-build (mingw-w64), Wine to test it,
#                                    NSIS and zip for the Windows downloads, lintian for the .deb
# Other package names given as arguments are added to the list (scripts/web.sh asks for
# emscripten and Chromium this way).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core
  clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xdotool x11-utils openbox librsvg2-bin
  desktop-file-utils appstream man-db
)
if [ "${1:-}" = packages ]; then
  shift
  PACKAGES+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    dpkg-dev wine wine64 nsis zip unzip lintian file x11-apps netpbm locales
  )
fi
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
