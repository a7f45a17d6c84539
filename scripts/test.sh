#!/usr/bin/env bash
# Builds Rivulon and runs every test suite:
#   1. the normal build (game, tools, data, tests, benchmarks) and all tests through CTest; then
#      the packages (scripts/package.sh): the Windows game and its suite under Wine, and the Debian
#      package installed, played and removed (tests/packages); then the browser build
#      (scripts/web.sh) played in headless Chromium (tests/web). RIVULON_PACKAGES=0 and
#      RIVULON_WEB=0 leave those two out (for a quick run; CI runs them);
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
#      soak of the sanitized game with random input (SOAK_MINUTES, default 0.5; scripts/soak.sh);
#   3. every libFuzzer target for a few seconds (FUZZ_SECONDS, default 5).
# Before them, every C++ file is checked against .clang-format. Each stage prints how long it took,
# and a summary of all stages closes the run. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# Stage timing: `stage NAME` closes the stage before and opens NAME; the summary lists them all.
STAGE_NAMES=()
STAGE_SECONDS=()
STAGE_NOW=""
STAGE_START=$SECONDS
RUN_START=$SECONDS
stage() {
  if [ -n "$STAGE_NOW" ]; then
    local took=$((SECONDS - STAGE_START))
    STAGE_NAMES+=("$STAGE_NOW")
    STAGE_SECONDS+=("$took")
    echo "-- stage \"$STAGE_NOW\" took ${took}s"
  fi
  STAGE_NOW=$1
  STAGE_START=$SECONDS
  [ -n "$1" ] && echo "== $1"
  return 0
}
# Each CTest run's closing lines are kept and shown again under the summary, so the end of the
# log says how many tests ran and passed.
RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT
run_ctest() {
  local dir=$1 what=$2
  shift 2
  local out
  out=$(mktemp)
  local rc=0
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$JOBS" "$@") 2>&1 | tee "$out" || rc=$?
  { echo "  $what:"; grep -E 'tests passed|tests failed out of|No tests were found' "$out" | sed 's/^/    /'; } >>"$RESULTS"
  rm -f "$out"
  return "$rc"
}
# The package and browser checks print one closing line ("-- N passed, M failed", "all checks
# passed"); it is kept for the summary the same way.
run_checks() {
  local what=$1
  shift
  local out rc=0
  out=$(mktemp)
  "$@" 2>&1 | tee "$out" || rc=$?
  { echo "  $what:"; grep -E '^-- [0-9]+ passed|checks? (passed|failed)' "$out" | tail -n 1 | sed 's/^/    /'; } >>"$RESULTS"
  rm -f "$out"
  return "$rc"
}
summary() {
  stage ""
  echo "== stage times"
  local i
  for i in "${!STAGE_NAMES[@]}"; do
    printf '  %-58s %5ss\n' "${STAGE_NAMES[$i]}" "${STAGE_SECONDS[$i]}"
  done
  printf '  %-58s %5ss\n' "whole run" "$((SECONDS - RUN_START))"
  echo "== test results"
  cat "$RESULTS"
}

# The package stages build the Windows libraries from source and play every level under Wine.
PACKAGES_DEFAULT=1
PACKAGES=${RIVULON_PACKAGES:-$PACKAGES_DEFAULT}
# The browser stage builds SDL2 and the game with emscripten and plays the page in Chromium.
WEB_DEFAULT=1
WEB=${RIVULON_WEB:-$WEB_DEFAULT}

stage "setup"
if [ "$PACKAGES" = 1 ]; then bash scripts/setup.sh packages; else bash scripts/setup.sh; fi

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Programs under test open SDL's dummy video and audio drivers unless a test asks for others.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

stage "format check (clang-format)"
bash scripts/format.sh --check

stage "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"

stage "tests"
run_ctest build "all tests (normal build)" --timeout 600

if [ "$PACKAGES" = 1 ]; then
  stage "packages: the .deb, the Windows zip and setup program (scripts/package.sh)"
  bash scripts/package.sh

  stage "Windows build of the Windows test suite (mingw-w64)"
  cmake --build build-win -j "$JOBS" --target test_windows

  stage "Windows game under Wine: suite, 99 replays, captures, SDL window, setup program"
  run_checks "Windows game under Wine" bash tests/packages/wine.sh packages build-win build/levels

  stage "Debian package: lintian, dpkg -i, a level played, dpkg -r"
  run_checks "Debian package" bash tests/packages/deb.sh packages build/levels
fi

if [ "$WEB" = 1 ]; then
  stage "web: browser build (emscripten) and its test in headless Chromium"
  bash scripts/web.sh
  bash scripts/setup.sh chromium
  run_checks "browser build in headless Chromium" node tests/web/web_test.mjs packages/web
  run_checks "browser build on a phone (touch) and offline" node tests/web/touch_test.mjs packages/web
  run_checks "the page's service worker keeps one whole version" node tests/web/service_worker_test.mjs
fi

stage "sanitizer build"
# The level proofs (replay scripts and outcomes) are the normal build's: the same sources, and
# playing all the plans sanitized would take minutes.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIVULON_SANITIZE=ON \
  -DRIVULON_BENCH=OFF -DRIVULON_LEVEL_PROOFS_FROM="$PWD/build/levels" >/dev/null
cmake --build build-asan -j "$JOBS"

stage "tests under address and undefined-behaviour sanitizers"
# Every unit and end-to-end suite runs sanitized; of the 99 level replays (about 10 s each under
# the sanitizers, and each plays the same game code) and of the 99 model proofs of the level plans
# (2-4 s each; the check of the whole set takes 220 s) a spread of levels does: the first, the
# ones that bring trees, clocks and springs, and the last (the replays' CTest names end in
# "# GetParam() = N"). All of them run in the normal build above.
SANITIZED_REPLAYS=${SANITIZED_REPLAYS:-'Level(1|4|5|13|50|99)( |$)'}
SANITIZED_PROOFS='^level_plan_(1|4|5|13|50|99)$'
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Leaks inside system libraries (not ours) are listed in tests/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
run_ctest build-asan "unit and end-to-end tests (sanitized)" --timeout 900 -LE 'replay|levelproof'
run_ctest build-asan "level replays and level proofs (sanitized)" --timeout 900 \
  -L 'replay|levelproof' -R "$SANITIZED_REPLAYS|$SANITIZED_PROOFS"

stage "soak: the sanitized game with random input"
SOAK_BUILD=build-asan SOAK_COMMANDS=${SOAK_COMMANDS:-200} bash scripts/soak.sh "${SOAK_MINUTES:-0.5}"

stage "fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVULON_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$JOBS"

stage "fuzz targets (${FUZZ_SECONDS}s each)"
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
summary
echo "== all suites passed"
