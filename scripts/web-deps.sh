#!/usr/bin/env bash
# Builds the libraries the browser build needs (zlib, libpng, FreeType, SDL2) with Debian's
# emscripten into build-web/deps/prefix, as static WebAssembly libraries. The sources are Debian's
# own source packages of exactly the versions the Linux build uses (scripts/lib/debian-source.sh);
# no emscripten port is downloaded. Each library is built once; later runs reuse it.
# Usage: bash scripts/web-deps.sh [DEPS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${1:-${RIVULON_WEB_DEPS_DIR:-$ROOT/build-web/deps}}
PREFIX=$DEPS/prefix
JOBS=${JOBS:-$(nproc)}
mkdir -p "$DEPS/build" "$PREFIX/include" "$PREFIX/lib"

# emscripten's JavaScript optimizer needs acorn: Debian installs it as a Node module of its own,
# which a Node from elsewhere does not search.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

DEBSRC_DIR=$DEPS/src
DEBSRC_APT_DIR=$DEPS/apt
DEBSRC_TAG=web-deps
# shellcheck source=lib/debian-source.sh
source scripts/lib/debian-source.sh

cmake_lib() {  # cmake_lib NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  rm -rf "$DEPS/build/$name"  # a cache of an earlier configuration would outvote the arguments
  emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= "$@" >/dev/null
  cmake --build "$DEPS/build/$name" -j "$JOBS" >/dev/null
  cmake --install "$DEPS/build/$name" >/dev/null
}

built() { [ -f "$PREFIX/.built-$1" ]; }
mark() { touch "$PREFIX/.built-$1"; echo "web-deps: $1 built"; }

debsrc_library_versions

if ! built zlib; then
  src=$(debsrc_dir "$ZLIB_SRC" "$ZLIB_VERSION")
  # zlib's CMake wants Windows resources this source package leaves out: compile the library's
  # files directly.
  rm -rf "$DEPS/build/zlib"
  mkdir -p "$DEPS/build/zlib"
  cp "$src/zconf.h.in" "$DEPS/build/zlib/zconf.h"  # the unconfigured header, as zlib ships it
  (cd "$DEPS/build/zlib" &&
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I. -c "$src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c)
  emar rcs "$PREFIX/lib/libz.a" "$DEPS/build/zlib"/*.o
  cp "$src/zlib.h" "$DEPS/build/zlib/zconf.h" "$PREFIX/include/"
  mark zlib
fi

if ! built libpng; then
  src=$(debsrc_dir "$PNG_SRC" "$PNG_VERSION")
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
  mark libpng
fi

if ! built freetype; then
  src=$(debsrc_dir "$FT_SRC" "$FT_VERSION")
  # FreeType's gzip support on our zlib: its own copy would define zlib's symbols a second time.
  cmake_lib freetype "$src" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built sdl2; then
  src=$(debsrc_dir "$SDL_SRC" "$SDL_VERSION")
  # SDL2 ships its emscripten configuration (include/SDL_config_emscripten.h, chosen by
  # SDL_config.h): its sources are compiled as they are, without SDL's CMake, whose hundreds of
  # feature checks would each start the compiler. The folders: the core, the emscripten drivers
  # (video on a 2-D canvas, Web Audio, gamepads, file system), the generic threads and timers the
  # configuration asks for, and the renderers SDL_video.c refers to.
  rm -rf "$DEPS/build/sdl2"
  dirs=". atomic audio audio/emscripten audio/disk audio/dummy cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/emscripten video/yuv2rgb"
  for dir in $dirs; do echo "$dir"; done |
    xargs -P "$JOBS" -I{} bash -c 'out="$1/_${2//\//_}"; mkdir -p "$out" && cd "$out" &&
      emcc -O2 -w -I"$3/include" -I"$3/src/video/khronos" -c "$3/src/$2"/*.c' \
      _ "$DEPS/build/sdl2" {} "$src"
  rm -f "$PREFIX/lib/libSDL2.a"
  emar rcs "$PREFIX/lib/libSDL2.a" "$DEPS/build/sdl2"/*/*.o
  mkdir -p "$PREFIX/include/SDL2"
  cp "$src"/include/*.h "$PREFIX/include/SDL2/"
  mark sdl2
fi

echo "web-deps: libraries in $PREFIX"
