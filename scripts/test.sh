#!/usr/bin/env bash
# Builds Rivulon and runs every test suite:
#   1. the normal build (game, tools, data, tests, benchmarks) and all tests through CTest;
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
#      soak of the sanitized game with random input (SOAK_MINUTES, default 0.5; scripts/soak.sh);
#   3. every libFuzzer target for a few seconds (FUZZ_SECONDS, default 5).
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"

echo "== tests"
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

echo "== tests under address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIVULON_SANITIZE=ON \
  -DRIVULON_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$JOBS" --timeout 900)

echo "== soak: the sanitized game with random input"
SOAK_BUILD=build-asan SOAK_COMMANDS=${SOAK_COMMANDS:-200} bash scripts/soak.sh "${SOAK_MINUTES:-0.5}"

echo "== fuzz targets (${FUZZ_SECONDS}s each)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVULON_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$JOBS"
shopt -s nullglob
for target in build-fuzz/bin/fuzz_*; do
  name=${target##*/fuzz_}
  corpus=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "-- $name"
  "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" "${seeds[@]}" 2>&1 | tail -n 2
  rc=${PIPESTATUS[0]}
  rm -rf "$corpus"
  [ "$rc" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
done
echo "== all suites passed"
