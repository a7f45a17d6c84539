#!/usr/bin/env bash
# Soak test: runs Rivulon on the headless backend, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, for MINUTES of real time (decimals allowed: 0.5 is half a minute),
# with seeded random input: keys, held arrows, clicks (often on the menu buttons), typing (level
# codes among it), mouse moves, the wheel and focus changes. Each session is one input script that
# ends with the window closed (or earlier, when a Quit button is hit); a new start follows, on the
# same data folder, until the time is up. Every second the game's resident memory is sampled.
#
#   bash scripts/soak.sh MINUTES
#
# Prints one line per session (seed, commands, exit code, resident memory first/last/max) and the
# memory over time, and exits 1 at the first crash, sanitizer report or failed exit, keeping that
# session's script (a replay: --backend=headless --script=FILE) and output.
# Environment: SOAK_SEED first seed (1), SOAK_COMMANDS commands per session (1500),
# SOAK_BUILD sanitizer build folder (build-asan; configured and built when it has no game; the
# archive and levels come from it, or from build/bin when it was configured without data),
# SOAK_DIR work folder for the game copy, scripts, outputs and report (SOAK_BUILD/soak).
set -euo pipefail
cd "$(dirname "$0")/.."

MINUTES=${1:?usage: soak.sh MINUTES}
SEED=${SOAK_SEED:-1}
COMMANDS=${SOAK_COMMANDS:-1500}
BUILD=${SOAK_BUILD:-build-asan}
WORK=${SOAK_DIR:-$BUILD/soak}
DURATION=$(awk -v m="$MINUTES" 'BEGIN { s = int(m * 60); if (s < 1) s = 1; print s }')

DATA=$BUILD/bin
[ -f "$DATA/Rivulon.wad" ] || DATA=build/bin
if [ ! -x "$BUILD/bin/Rivulon" ] || [ ! -f "$DATA/Rivulon.wad" ]; then
  bash scripts/setup.sh
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIVULON_SANITIZE=ON \
    -DRIVULON_BENCH=OFF >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target Rivulon rivulon_data
  DATA=$BUILD/bin
fi

# A portable copy of the game, so that the build's own settings and levels stay as they are.
rm -rf "$WORK"
mkdir -p "$WORK/game/data" "$WORK/scripts"
cp "$BUILD/bin/Rivulon" "$DATA/Rivulon.wad" "$WORK/game/"
cp -r "$DATA/level" "$WORK/game/"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

KEYS=(Left Right Up Down Left Right Up Down Space Space Return Return Escape Tab Back
      Home End PageUp PageDown Delete A S D W Q Z X 1 2 3 4 5 9 0 Shift)
CODES=(8LSD D7V4 WC55 JYJK 0000 ZZZZ)
# Centres of the title's buttons (Play, Editor, Options, Info), of the buttons the other screens
# have along the bottom, on the right and in the middle, and of the pause panel's; the title's Quit
# (560 444) is clicked rarely below, since it ends the session.
TARGETS=("80 444" "200 444" "320 444" "440 444" "80 444" "440 444" "320 414"
         "200 450" "320 450" "440 450" "580 60" "580 120" "580 240" "600 400" "320 240" "320 300"
         "320 194" "320 244")

# Writes the random script of session $1 (its seed) to $2.
make_script() {
  RANDOM=$1
  local n=0 r
  {
    echo "# soak session, seed $1"
    echo "wait 200"
    while [ $n -lt "$COMMANDS" ]; do
      r=$((RANDOM % 100))
      if [ $r -lt 28 ]; then echo "wait $((10 + RANDOM % 400))"
      elif [ $r -lt 50 ]; then echo "key ${KEYS[RANDOM % ${#KEYS[@]}]}"
      elif [ $r -lt 58 ]; then
        local k=${KEYS[RANDOM % 4]}
        echo "down $k"; echo "wait $((50 + RANDOM % 900))"; echo "up $k"
      elif [ $r -lt 72 ]; then echo "click ${TARGETS[RANDOM % ${#TARGETS[@]}]}"
      elif [ $r -lt 76 ]; then echo "click $((RANDOM % 640)) $((RANDOM % 480))"
      elif [ $r -lt 79 ]; then echo "click right $((RANDOM % 640)) $((RANDOM % 480))"
      elif [ $r -lt 84 ]; then echo "move $((RANDOM % 640)) $((RANDOM % 480))"
      elif [ $r -lt 89 ]; then echo "type ${CODES[RANDOM % ${#CODES[@]}]}"; echo "key Return"
      elif [ $r -lt 91 ]; then echo "type soak $((RANDOM % 1000))%s"
      elif [ $r -lt 93 ]; then echo "focus off"; echo "wait $((RANDOM % 300))"; echo "focus on"
      elif [ $r -lt 95 ]; then echo "wheel $((RANDOM % 7 - 3))"
      elif [ $r -lt 96 ]; then echo "hold $((RANDOM % 300))"
      elif [ $r -lt 98 ]; then echo "mousedown left"; echo "move $((RANDOM % 640)) $((RANDOM % 480))"; echo "mouseup left"
      elif [ $r -lt 99 ]; then [ $((RANDOM % 4)) -eq 0 ] && echo "click 560 444" || echo "key Escape"
      else echo "wait $((1000 + RANDOM % 5000))"
      fi
      n=$((n + 1))
    done
    echo "close"
  } > "$2"
}

rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

start=$(date +%s)
session=0
crashed=0
: > "$WORK/memory.txt"
echo "soak: ${DURATION}s, $COMMANDS commands per session, first seed $SEED, build $BUILD"
while [ $(( $(date +%s) - start )) -lt "$DURATION" ]; do
  seed=$((SEED + session))
  script="$WORK/scripts/session-$seed.txt"
  output="$WORK/scripts/session-$seed.out"
  make_script "$seed" "$script"
  ( cd "$WORK/game" && exec ./Rivulon --backend=headless --script="$PWD/../scripts/session-$seed.txt" ) \
    > "$output" 2>&1 &
  pid=$!
  first="" last="" max=0
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(rss_of "$pid")
    if [ -n "$rss" ]; then
      [ -z "$first" ] && first=$rss
      last=$rss
      [ "$rss" -gt "$max" ] && max=$rss
      echo "$(( $(date +%s) - start )) $seed $rss" >> "$WORK/memory.txt"
    fi
    sleep 1
  done
  code=0
  wait "$pid" || code=$?
  printf 'session %4d  seed %6d  exit %3d  rss first %7s kB  last %7s kB  max %7s kB\n' \
    "$session" "$seed" "$code" "${first:--}" "${last:--}" "$max"
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$output"; then
    echo "soak: session $session (seed $seed) failed with exit code $code; replay: $script"
    grep -m 20 -E 'ERROR|runtime error|SUMMARY|#[0-9]+ ' "$output" || tail -n 20 "$output"
    crashed=1
    break
  fi
  rm -f "$script" "$output"
  session=$((session + 1))
done

echo "soak: $session sessions in $(( $(date +%s) - start ))s"
echo "resident memory over time (seconds, session seed, kB), every 10th sample:"
awk 'NR % 10 == 1' "$WORK/memory.txt"
exit "$crashed"
