#!/usr/bin/env bash
# Builds Rivulon (game, tools and data) and starts the game. Arguments go to the game, e.g. -f
# for full screen or -scale=2 for a window twice the page size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/bin/Rivulon "$@"
