#!/usr/bin/env bash
# The Debian package on this machine (as root): lintian finds no errors, dpkg -i installs it,
# /usr/games/rivulon --version answers, the installed game plays level 1 headless from another
# working folder with its files only in $HOME/.local/share/rivulon, and dpkg -r removes every
# file it installed.
# Usage: bash tests/packages/deb.sh PACKAGES_DIR LEVELS_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/packages/common.sh
PACKAGES=$(realpath "$1")
LEVELS=$(realpath "$2")
DEB_VERSION=$(sed -n '1s/^rivulon (\([^)]*\)).*/\1/p' dist/debian/changelog)
VERSION=${DEB_VERSION%-*}
DEB=$PACKAGES/rivulon_${DEB_VERSION}_amd64.deb
WORK=$(mktemp -d /tmp/rivulon-deb-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

check "lintian: no errors" lintian --fail-on error "$DEB"
# Debian's hardening: lintian's hardening tags (informational ones included) name none, and the
# program itself shows each feature: fortified calls, the stack protector, relro and bind-now.
hardening_tags() {
  local tags
  tags=$(lintian --display-info "$DEB" | grep -E 'hardening-no-' || true)
  [ -z "$tags" ] || echo "   $tags"
  [ -z "$tags" ]
}
check "lintian: no hardening tag" hardening_tags
hardened() {
  local exe=$WORK/rivulon symbols
  dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/games/rivulon >"$exe"
  symbols=$(readelf --dyn-syms -W "$exe")
  grep -q '__[a-z_]*_chk@' <<<"$symbols" && grep -q '__stack_chk_fail@' <<<"$symbols" &&
    readelf -lW "$exe" | grep -q GNU_RELRO && readelf -dW "$exe" | grep -qE 'BIND_NOW|FLAGS.*NOW'
}
check "the program is fortified, stack-protected, relro and bind-now" hardened
fields() {
  local depends
  depends=$(dpkg-deb -f "$DEB" Depends)
  echo "   Depends: $depends"
  [[ $depends == *libsdl2-2.0-0* ]] && [[ $depends == *libc6* ]] && [ "$(dpkg-deb -f "$DEB" Version)" = "$DEB_VERSION" ]
}
check "the package's dependencies come from the libraries the game links" fields

check "dpkg -i" dpkg -i "$DEB"
dpkg -L rivulon | sort >"$WORK/files"
check "--version names $VERSION" bash -c "/usr/games/rivulon --version | grep -q -F '$VERSION'"
for f in /usr/share/games/rivulon/Rivulon.wad /usr/share/doc/rivulon/copyright \
  /usr/share/doc/rivulon/changelog.Debian.gz /usr/share/man/man6/rivulon.6.gz \
  /usr/share/applications/rivulon.desktop /usr/share/metainfo/org.rivulon.rivulon.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/rivulon.svg; do
  check "installed: $f" test -f "$f"
done

check "appstreamcli validate: the installed metainfo (MIT named)" bash -c \
  "appstreamcli validate --no-net /usr/share/metainfo/org.rivulon.rivulon.metainfo.xml >/dev/null &&
   grep -q '<project_license>MIT</project_license>' /usr/share/metainfo/org.rivulon.rivulon.metainfo.xml"
check "desktop-file-validate: the installed menu entry" \
  desktop-file-validate /usr/share/applications/rivulon.desktop

# Level 1 replayed by the installed game, run as root with a fresh home from an empty folder.
read -r NEXT SCORE <<<"$(expected_outcome "$LEVELS" 1)"
mkdir -p "$WORK/home" "$WORK/cwd"
cp "$LEVELS/level1.script" "$WORK/level1.script"
touch "$WORK/before"
play() {
  (cd "$WORK/cwd" && env -u XDG_DATA_HOME HOME="$WORK/home" /usr/games/rivulon --backend=headless \
    --script="$WORK/level1.script" >"$WORK/level1.out" 2>&1)
}
check "the installed game plays level 1 (exit 0)" play
USERDATA=$WORK/home/.local/share/rivulon
check "settings in \$HOME/.local/share/rivulon: Level $NEXT, Score $SCORE" \
  bash -c "[ \"\$(source tests/packages/common.sh; setting '$USERDATA/data/config.dat' Level)\" = '$NEXT' ] &&
    [ \"\$(source tests/packages/common.sh; setting '$USERDATA/data/config.dat' Score)\" = '$SCORE' ]"
check "the user's folder is private (0700)" test "$(stat -c %a "$USERDATA")" = 700
check "nothing written in the working folder" test -z "$(ls -A "$WORK/cwd")"
check "the installed files are unchanged (dpkg -V)" test -z "$(dpkg -V rivulon)"
check "nothing new under /usr/share/games/rivulon" \
  test -z "$(find /usr/share/games/rivulon -newer "$WORK/before")"

check "dpkg -r" dpkg -r rivulon
left_behind() {
  local path left=0
  while read -r path; do
    # Folders other packages share (/usr/games, /usr/share/...) stay; ours must go.
    if [ -f "$path" ] || [ -L "$path" ]; then
      echo "   left: $path"
      left=1
    fi
  done <"$WORK/files"
  [ "$left" -eq 0 ] && [ ! -e /usr/share/games/rivulon ] && [ ! -e /usr/share/doc/rivulon ]
}
check "dpkg -r leaves no file of ours behind" left_behind
finish
