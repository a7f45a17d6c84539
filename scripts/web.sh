#!/usr/bin/env bash
# Builds Rivulon for the browser and writes the page to packages/web/:
#   index.html             our page (web/index.html): the canvas scaled to fit, a loading bar, the
#                          keys, the touch controls (web/touch.js)
#   Rivulon.js             the game's start-up code (emscripten), with web/rivulon-pre.js
#   Rivulon.wasm           the game, compiled for size
#   Rivulon.pack           the game data, Rivulon.wad and level/ of the Linux build's data target,
#                          gzip-compressed in our own file format (scripts/web-pack.mjs)
#   manifest.webmanifest,  what makes the page an installable app: the manifest, the icon
#   icon-192.png,          (assets/art/gui/icon.svg rendered) and the service worker that keeps
#   icon-512.png, sw.js    this version's files for playing offline (web/sw.js, given the names
#                          and SHA-256 of every file of the page)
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
  -DRIVULON_WEB_DEPS="$ROOT/build-web/deps/prefix" >/dev/null
cmake --build "$WEB_BUILD" -j "$JOBS" --target Rivulon

rm -rf "$OUT"
mkdir -p "$OUT"
cp web/index.html web/touch.js web/manifest.webmanifest "$OUT/"
cp "$WEB_BUILD"/bin/Rivulon.{js,wasm} "$OUT/"
node scripts/web-pack.mjs "$OUT/Rivulon.pack" "$DATA" Rivulon.wad level
for size in 192 512; do
  rsvg-convert -w $size -h $size assets/art/gui/icon.svg -o "$OUT/icon-$size.png"
done
# The service worker (web/sw.js) is given every file with its SHA-256 and a version, the hash of
# that list: any change to the page makes a new version, installed whole.
files=$(cd "$OUT" && sha256sum index.html touch.js manifest.webmanifest Rivulon.js Rivulon.wasm \
          Rivulon.pack icon-192.png icon-512.png | awk '{printf "  [\x27%s\x27, \x27%s\x27],\n", $2, $1}')
version=$(printf '%s' "$files" | sha256sum | cut -c1-16)
{
  printf '// The page version %s, written by scripts/web.sh.\n' "$version"
  printf 'const VERSION = \x27%s\x27;\nconst FILES = [\n%s\n];\n' "$version" "$files"
  cat web/sw.js
} > "$OUT/sw.js"
echo "web: page in $OUT ($(du -sh "$OUT" | cut -f1)); serve it with any static file server, e.g."
echo "     python3 -m http.server -d $OUT 8000"
