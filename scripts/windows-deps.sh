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

# The installed version of a Debian binary package's source: "source-name version".
source_of() {
  dpkg-query -W -f='${source:Package} ${source:Version}' "$1"
}

APT_DIR=$DEPS/apt
apt_source() {  # apt_source SOURCE VERSION: unpacks the source package into $DEPS/src
  local name=$1 version=$2
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  if [ ! -f "$APT_DIR/sources.list" ]; then
    local key=/usr/share/keyrings/debian-archive-keyring.gpg
    cat >"$APT_DIR/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
  fi
  local opts=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache"
    -o "APT::Sandbox::User=root" -qq)
  if [ ! -f "$APT_DIR/updated" ]; then
    apt-get "${opts[@]}" update
    touch "$APT_DIR/updated"
  fi
  if (cd "$DEPS/src" && apt-get "${opts[@]}" source "$name=$version" 2>/dev/null); then return; fi
  # The archive keeps only the newest revision of a release's package: when the installed one has
  # been superseded (a security update not yet installed here), take the newest revision of the
  # same upstream version, which is what a fresh machine installs.
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local candidates
  candidates=$(apt-cache "${opts[@]}" showsrc "$name" | sed -n 's/^Version: //p' |
    while read -r v; do
      u=${v#*:}
      [ "${u%-*}" = "$upstream" ] && echo "$v"
    done | sort -Vru)
  local v
  for v in $candidates; do
    echo "windows-deps: $name $version is superseded in the archive; trying $v" >&2
    if (cd "$DEPS/src" && apt-get "${opts[@]}" source "$name=$v"); then return; fi
  done
  echo "windows-deps: no source of $name $upstream could be fetched" >&2
  return 1
}

# The unpacked source folder of SOURCE, fetched when missing.
source_dir() {
  local name=$1 version=$2
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$DEPS/src/$name-$upstream
  [ -d "$dir" ] || apt_source "$name" "$version" >&2
  [ -d "$dir" ] || { echo "windows-deps: $dir missing after apt-get source" >&2; exit 1; }
  echo "$dir"
}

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

read -r ZLIB_SRC ZLIB_VERSION <<<"$(source_of zlib1g-dev)"
read -r PNG_SRC PNG_VERSION <<<"$(source_of libpng-dev)"
read -r FT_SRC FT_VERSION <<<"$(source_of libfreetype-dev)"
read -r SDL_SRC SDL_VERSION <<<"$(source_of libsdl2-dev)"

if ! built zlib; then
  src=$(source_dir "$ZLIB_SRC" "$ZLIB_VERSION")
  cmake -S "$src" -B "$DEPS/build/zlib" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DRIVULON_WIN_DEPS="$PREFIX" >/dev/null
  cmake --build "$DEPS/build/zlib" -j "$JOBS" --target zlibstatic >/dev/null
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  cp "$DEPS/build/zlib/libzlibstatic.a" "$PREFIX/lib/libz.a"
  cp "$src/zlib.h" "$DEPS/build/zlib/zconf.h" "$PREFIX/include/"
  mark zlib
fi

if ! built libpng; then
  src=$(source_dir "$PNG_SRC" "$PNG_VERSION")
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
  mark libpng
fi

if ! built freetype; then
  src=$(source_dir "$FT_SRC" "$FT_VERSION")
  # The zlib above, not FreeType's own copy (whose symbols would clash with it in the static link).
  cmake_lib freetype "$src" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built sdl2; then
  src=$(source_dir "$SDL_SRC" "$SDL_VERSION")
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
