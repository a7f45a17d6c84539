#!/usr/bin/env bash
# Builds Rivulon for the browser and writes the page to packages/web/:
#   index.html    our page (web/index.html): the canvas scaled to fit, a loading bar, the keys
#   Rivulon.js    the game's start-up code (emscripten), with web/rivulon-pre.js
#   Rivulon.wasm  the game
#   Rivulon.data  the game data: Rivulon.wad and level/, built by the Linux build's data target
# Host the folder with any static file server. Steps: the Debian packages (scripts/setup.sh, plus
# emscripten), the data (target rivulon_data of the Linux build in $RIVULON_LINUX_BUILD, default
# build/), the libraries (scripts/web-deps.sh), then the game alone, configured with emcmake in
# build-web/game. Usage: bash scripts/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
LINUX_BUILD=${RIVULON_LINUX_BUILD:-build}
WEB_BUILD=build-web/game
OUT=packages/web
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

bash scripts/setup.sh emscripten
# emscripten's JavaScript optimizer needs acorn: Debian installs it as a Node module of its own,
# which a Node from elsewhere does not search.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

if [ ! -f "$LINUX_BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$LINUX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$LINUX_BUILD" -j "$JOBS" --target rivulon_data >/dev/null
DATA=$ROOT/$LINUX_BUILD/bin

JOBS=$JOBS bash scripts/web-deps.sh

emcmake cmake -S . -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DRIVULON_WEB_DEPS="$ROOT/build-web/deps/prefix" -DRIVULON_WEB_DATA="$DATA" >/dev/null
cmake --build "$WEB_BUILD" -j "$JOBS" --target Rivulon

rm -rf "$OUT"
mkdir -p "$OUT"
cp web/index.html "$OUT/"
cp "$WEB_BUILD"/bin/Rivulon.{js,wasm,data} "$OUT/"
echo "web: page in $OUT ($(du -sh "$OUT" | cut -f1)); serve it with any static file server, e.g."
echo "     python3 -m http.server -d $OUT 8000"
