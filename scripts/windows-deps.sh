#!/usr/bin/env bash
# Builds the libraries the Windows game needs (SDL2, zlib, libpng, FreeType) and GoogleTest for
# its unit tests, with mingw-w64, into build-win/deps/prefix (static libraries only, so Rivulon.exe
# needs no DLL). The sources are Debian's own source packages of exactly the versions the Linux
# build uses, fetched by `apt-get source`: the deb-src entries are handed to that apt call alone
# (its own sources file, package lists and cache under build-win/deps/apt), so the machine's apt
# configuration is not changed, and apt checks every file against the signed archive index.
# GoogleTest comes from Debian's googletest package (/usr/src/googletest). Each library is built
# once; later runs reuse it. Usage: bash scripts/windows-deps.sh [DEPS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${1:-${RIVULON_WIN_DEPS_DIR:-$ROOT/build-win/deps}}
PREFIX=$DEPS/prefix
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
JOBS=${JOBS:-$(nproc)}
HOST=x86_64-w64-mingw32
mkdir -p "$DEPS/src" "$DEPS/build" "$PREFIX"

# Debian's source packages, fetched through apt with their own sources file (scripts/lib).
DEBSRC_DIR=$DEPS/src
DEBSRC_APT_DIR=$DEPS/apt
DEBSRC_TAG=windows-deps
# shellcheck source=lib/debian-source.sh
source scripts/lib/debian-source.sh

cmake_lib() {  # cmake_lib NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DRIVULON_WIN_DEPS="$PREFIX" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= "$@" >/dev/null
  cmake --build "$DEPS/build/$name" -j "$JOBS" >/dev/null
  cmake --install "$DEPS/build/$name" >/dev/null
}

built() { [ -f "$PREFIX/.built-$1" ]; }
mark() { touch "$PREFIX/.built-$1"; echo "windows-deps: $1 built"; }

debsrc_library_versions

if ! built zlib; then
  src=$(debsrc_dir "$ZLIB_SRC" "$ZLIB_VERSION")
  cmake -S "$src" -B "$DEPS/build/zlib" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DRIVULON_WIN_DEPS="$PREFIX" >/dev/null
  cmake --build "$DEPS/build/zlib" -j "$JOBS" --target zlibstatic >/dev/null
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  cp "$DEPS/build/zlib/libzlibstatic.a" "$PREFIX/lib/libz.a"
  cp "$src/zlib.h" "$DEPS/build/zlib/zconf.h" "$PREFIX/include/"
  mark zlib
fi

if ! built libpng; then
  src=$(debsrc_dir "$PNG_SRC" "$PNG_VERSION")
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
  mark libpng
fi

if ! built freetype; then
  src=$(debsrc_dir "$FT_SRC" "$FT_VERSION")
  # The zlib above, not FreeType's own copy (whose symbols would clash with it in the static link).
  cmake_lib freetype "$src" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built sdl2; then
  src=$(debsrc_dir "$SDL_SRC" "$SDL_VERSION")
  # The game draws into the window surface itself: no renderer, OpenGL or Vulkan; no sensors,
  # HID devices (joysticks come through DirectInput and XInput) or power queries. The locale stays:
  # the player's UI language picks the game's language.
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_INSTALL=OFF \
    -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=ON
  mark sdl2
fi

if ! built googletest; then
  cmake_lib googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF
  mark googletest
fi
echo "windows-deps: libraries in $PREFIX"
