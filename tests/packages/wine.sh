#!/usr/bin/env bash
# The Windows game under Wine (Debian's wine64), in one fresh WINEPREFIX in a temporary folder and
# one Wine session (a persistent wineserver) inside one Xvfb display:
#   1. test_windows.exe: the platform's files, paths and debug channel, a kill during a save, the
#      99 level replays and the captures from the title to level 2, against the Linux results;
#   2. the zip unpacked into an empty folder with the level-1 replay script beside it: the game
#      plays it headless, exits 0 and leaves data\config.dat with level 2 and the planned score;
#   3. the SDL backend in a real (X) window: the window appears, Alt+F4 ends the game with 0, and
#      the settings land beside Rivulon.exe (portable) or in %APPDATA%\Rivulon (installed by the
#      setup program, which also makes the Start-menu entry and an uninstaller that removes what it
#      installed), and the pictures: the title in the window against the Linux title capture and,
#      after a real click on Play, the level-code screen against the headless capture. The window
#      runs on the real clock, so the two areas that move with time are left out of the comparison:
#      the water strip behind the title's letters and the code box with its blinking caret. With a
#      German locale (LANG, from which Wine takes the Windows user's language) the title is the
#      German one.
# Usage: bash tests/packages/wine.sh PACKAGES_DIR WIN_BUILD_DIR LEVELS_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
source tests/packages/common.sh
PACKAGES=$(realpath "$1")
WIN_BUILD=$(realpath "$2")
LEVELS=$(realpath "$3")
VERSION=$(sed -n 's/^project(Rivulon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
ZIP=$PACKAGES/Rivulon-$VERSION-windows-x64.zip
SETUP=$PACKAGES/Rivulon-$VERSION-windows-x64-setup.exe

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
WORK=$(mktemp -d /tmp/rivulon-wine-XXXXXX)
export WINEPREFIX=$WORK/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=""
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null
  if [ "${KEEP_WINE_WORK:-0}" = 1 ] || [ "$FAILED" -ne 0 ]; then
    echo "wine: files kept in $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

# One X display for the whole session, with a window manager for focus and Alt+F4 delivery.
for n in $(seq 90 140); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISPLAY_NUMBER=$n; break; }
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &

start=$SECONDS
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p || true  # one server for the whole session, kept between the programs
"$WINE" wineboot -i >/dev/null 2>&1
echo "wine: a fresh WINEPREFIX took $((SECONDS - start))s to start"
winpath() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# ---- 1. the Windows suite ----
GAME=$WORK/game
mkdir -p "$GAME"
unzip -q "$ZIP" -d "$GAME"
start=$SECONDS
suite() {
  RIVULON_WIN_GAME=$(winpath "$GAME") RIVULON_LEVEL_PROOFS=$(winpath "$LEVELS") \
    RIVULON_E2E=$(winpath "$ROOT/tests/e2e_game") \
    "$WINE" "$WIN_BUILD/bin/test_windows.exe" --gtest_brief=1 --gtest_filter=-WinSaveChild.* 2>&1 | tr -d '\r' | tee "$WORK/suite.txt"
  [ "${PIPESTATUS[0]}" -eq 0 ] && grep -q '\[  PASSED  \]' "$WORK/suite.txt" &&
    ! grep -q '\[  SKIPPED \]' "$WORK/suite.txt"
}
check "Windows suite (files, paths, debug channel, kill during save, 99 replays, captures)" suite
echo "wine: the Windows suite took $((SECONDS - start))s"

# ---- 2. the zip as a player unpacks it, and the level-1 replay ----
PORTABLE=$WORK/portable
mkdir -p "$PORTABLE"
unzip -q "$ZIP" -d "$PORTABLE"
zip_contents() {
  [ -f "$PORTABLE/Rivulon.exe" ] && [ -f "$PORTABLE/Rivulon.wad" ] && [ -f "$PORTABLE/README.txt" ] &&
    [ -f "$PORTABLE/LICENSE.txt" ] && [ "$(ls "$PORTABLE/level" | wc -l)" -eq 99 ] &&
    [ "$(find "$PORTABLE" -iname '*.dll' | wc -l)" -eq 0 ]
}
check "the zip holds Rivulon.exe (no DLLs), Rivulon.wad, 99 levels, README.txt, LICENSE.txt" zip_contents
cp "$LEVELS/level1.script" "$PORTABLE/"
read -r NEXT SCORE <<<"$(expected_outcome "$LEVELS" 1)"
level1() {
  (cd "$PORTABLE" && "$WINE" Rivulon.exe --backend=headless --script=level1.script >"$WORK/level1.txt" 2>&1) &&
    [ "$(setting "$PORTABLE/data/config.dat" Level)" = "$NEXT" ] &&
    [ "$(setting "$PORTABLE/data/config.dat" Score)" = "$SCORE" ]
}
check "wine Rivulon.exe --backend=headless --script=level1.script: exit 0, Level $NEXT, Score $SCORE" level1

# ---- 3. the SDL backend in a window ----
APPDATA_UNIX=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming
[ -d "$APPDATA_UNIX" ] || APPDATA_UNIX=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -name Roaming | head -n 1)

# A picture of the game window's 640 x 480 client area as PPM.
shoot() {
  xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmcut -left "${2:-0}" -top "${3:-0}" -width 640 -height 480 >"$4" 2>/dev/null
}
# The headless captures of the same screens, made by the same Rivulon.exe.
REF=$WORK/reference
mkdir -p "$REF"
unzip -q "$ZIP" -d "$REF"
printf 'wait 1000\ncapture title.png\nclick 80 445\nwait 1000\ncapture code.png\n' >"$REF/shots.script"
(cd "$REF" && "$WINE" Rivulon.exe --backend=headless --script=shots.script >/dev/null 2>&1) || true
pngtopnm "$REF/title.png" >"$REF/title.ppm" 2>/dev/null || true
pngtopnm "$REF/code.png" >"$REF/code.ppm" 2>/dev/null || true
pngtopnm "$ROOT/tests/e2e_game/data/title.png" >"$REF/title-linux.ppm" 2>/dev/null || true

# window_session DIR EXE NAME [VAR=VALUE...]: starts the game with the SDL backend (and the
# environment given), finds its window, takes the title and, after a click on Play, the next
# screen, then Alt+F4; leaves "exit=N" in $WORK/NAME.exit.
window_session() {
  local dir=$1 exe=$2 name=$3 pid win
  shift 3
  # The pointer away from where the window will be (a session before may have left it over a
  # button, which then shows its hover look and tip).
  xdotool mousemove 1020 760 2>/dev/null || true
  # A real window: not the dummy video driver that the other tests ask SDL for.
  (cd "$dir" && env -u SDL_VIDEODRIVER "$@" "$WINE" "$exe" -scale=1 >"$WORK/$name.out" 2>&1
    echo "exit=$?" >"$WORK/$name.exit") &
  pid=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rivulon' 2>/dev/null | head -n 1) || true
  if [ -n "$win" ]; then
    echo "$win" >"$WORK/$name.window"
  else
    kill "$pid" 2>/dev/null
    return 1
  fi
  sleep 2
  # The client area: where a window of exactly 640 x 480 inside the frame starts.
  local geometry x y
  geometry=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  read -r x y <<<"$geometry"
  x=$(((x - 640) / 2))
  y=$((y - 480 - x))
  echo "$x $y" >"$WORK/$name.offset"
  shoot "$win" "$x" "$y" "$WORK/$name-title.ppm"
  xdotool mousemove --window "$win" $((x + 80)) $((y + 445)) click 1
  sleep 2
  shoot "$win" "$x" "$y" "$WORK/$name-code.ppm"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key --window "$win" alt+F4 2>/dev/null
  for _ in $(seq 100); do [ -f "$WORK/$name.exit" ] && break; sleep 0.2; done
  [ -f "$WORK/$name.exit" ] || kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}
# same_picture A B [X Y W H]...: the two 640 x 480 pictures have the same pixels outside the
# rectangles given (the areas that move with the clock or show the player's progress). The pixels are the last 640*480*3 bytes
# of each PPM, whatever its header.
TITLE_STRIP="40 20 560 120"
# The level-code screen's code box and the rows of its level list: the portable folder has won
# level 1 before, the reference has not.
CODE_BOX="290 240 100 20 62 46 516 140"
same_picture() {
  local a=$1 b=$2
  shift 2
  [ -s "$a" ] && [ -s "$b" ] || return 1
  local size=$((640 * 480 * 3)) differ
  [ "$(tail -c "$size" "$a" | wc -c)" -eq "$size" ] && [ "$(tail -c "$size" "$b" | wc -c)" -eq "$size" ] || return 1
  differ=$(cmp -l <(tail -c "$size" "$a") <(tail -c "$size" "$b") | awk -v rects="$*" '
    BEGIN { n = split(rects, r, " ") }
    { p = int(($1 - 1) / 3); x = p % 640; y = int(p / 640)
      for (i = 1; i + 3 <= n; i += 4)
        if (x >= r[i] && x < r[i] + r[i + 2] && y >= r[i + 1] && y < r[i + 1] + r[i + 3]) next
      seen[p] = 1 }
    END { print length(seen) }')
  echo "  $(basename "$a") against $(basename "$b"): $differ pixels differ outside the moving areas"
  [ "$differ" -eq 0 ]
}
not_same_picture() { [ -s "$1" ] && [ -s "$2" ] && ! cmp -s "$1" "$2"; }
exited_zero() { [ "$(cat "$WORK/$1.exit" 2>/dev/null)" = "exit=0" ]; }

window_session "$PORTABLE" Rivulon.exe portable || true
check "portable: the window appears" test -s "$WORK/portable.window"
check "portable: the title in the window is the Linux title capture" same_picture "$WORK/portable-title.ppm" "$REF/title-linux.ppm" $TITLE_STRIP
check "portable: a click on Play shows the level-code screen" same_picture "$WORK/portable-code.ppm" "$REF/code.ppm" $CODE_BOX
# The reference itself left the title (its click on Play worked), so the check above means something.
check "headless: the click on Play left the title" not_same_picture "$REF/code.ppm" "$REF/title.ppm"
check "portable: Alt+F4 ends the game with 0" exited_zero portable
check "portable: config.dat beside Rivulon.exe" test -f "$PORTABLE/data/config.dat"
check "portable: nothing in %APPDATA%\\Rivulon" test ! -e "$APPDATA_UNIX/Rivulon"

# A German desktop (Wine takes the Windows user's locale from LANG): the game speaks German.
GERMAN=$WORK/german
mkdir -p "$GERMAN"
unzip -q "$ZIP" -d "$GERMAN"
pngtopnm "$ROOT/tests/e2e_game/data/de/title.png" >"$REF/title-linux-de.ppm" 2>/dev/null || true
# Wine reads the locale through the C library, which knows only the locales generated on this
# machine (a fresh Debian has none but C): de_DE.UTF-8 is generated into the work folder and
# found there through LOCPATH, leaving the machine's own locales alone.
mkdir -p "$WORK/locale"
localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" 2>/dev/null || true
window_session "$GERMAN" Rivulon.exe german LOCPATH="$WORK/locale" LANG=de_DE.UTF-8 LC_ALL= \
  LC_MESSAGES= LANGUAGE= || true
check "German locale: the title in the window is the Linux German title capture" same_picture "$WORK/german-title.ppm" "$REF/title-linux-de.ppm" $TITLE_STRIP

# The setup program, silently, into Program Files.
INSTALL_WIN='C:\Program Files\Rivulon'
INSTALL_UNIX=$WINEPREFIX/drive_c/Program\ Files/Rivulon
check "the setup program installs silently" "$WINE" "$SETUP" /S
check "installed: bin\\Rivulon.exe, share\\rivulon\\Rivulon.wad, 99 levels" \
  test -f "$INSTALL_UNIX/bin/Rivulon.exe" -a -f "$INSTALL_UNIX/share/rivulon/Rivulon.wad" \
  -a "$(ls "$INSTALL_UNIX/share/rivulon/level" 2>/dev/null | wc -l)" -eq 99
check "installed: the Start-menu entry" test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Rivulon.lnk"
OTHER=$WORK/elsewhere
mkdir -p "$OTHER"
window_session "$OTHER" "$INSTALL_WIN\\bin\\Rivulon.exe" installed || true
check "installed: the window appears" test -s "$WORK/installed.window"
check "installed: the title in the window is the Linux title capture" same_picture "$WORK/installed-title.ppm" "$REF/title-linux.ppm" $TITLE_STRIP
check "installed: Alt+F4 ends the game with 0" exited_zero installed
check "installed: config.dat in %APPDATA%\\Rivulon\\data" test -f "$APPDATA_UNIX/Rivulon/data/config.dat"
written_only_in_appdata() {
  [ -z "$(find "$INSTALL_UNIX" -newer "$SETUP" -path '*data*' -o -newer "$SETUP" -name 'log.txt')" ] &&
    [ -z "$(ls -A "$OTHER")" ]
}
check "installed: nothing written into Program Files or the working folder" written_only_in_appdata
check "the uninstaller runs silently" "$WINE" "$INSTALL_WIN\\Uninstall.exe" /S
uninstalled() {
  for _ in $(seq 50); do [ -e "$INSTALL_UNIX" ] || break; sleep 0.2; done
  [ ! -e "$INSTALL_UNIX" ] && [ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Rivulon.lnk" ] &&
    [ -f "$APPDATA_UNIX/Rivulon/data/config.dat" ]
}
check "uninstalled: the program and the menu entry are gone, the player's files stay" uninstalled
finish
