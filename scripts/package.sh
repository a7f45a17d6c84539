#!/usr/bin/env bash
# Builds what a player downloads, into packages/ (ignored by git):
#   rivulon_<version>_amd64.deb              the Debian package (/usr/games/rivulon, data in
#                                            /usr/share/games/rivulon), checked with lintian
#   Rivulon-<version>-windows-x64.zip        the Windows game, portable: Rivulon.exe (no DLLs),
#                                            Rivulon.wad, level\, README.txt, LICENSE.txt
#   Rivulon-<version>-windows-x64-setup.exe  the same game as a setup program (NSIS)
# Installs what it needs (scripts/setup.sh packages). Build folders: build-deb (the Linux game and
# the data, configured for Debian's layout) and build-win (the libraries of
# scripts/windows-deps.sh and the Windows game). Debian 12, as root.
# `bash scripts/package.sh deb` builds only the .deb, `... windows` only the Windows downloads
# (which take the data from build-deb).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

bash scripts/setup.sh packages

VERSION=$(sed -n 's/^project(Rivulon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DEB_VERSION=$(sed -n '1s/^rivulon (\([^)]*\)).*/\1/p' dist/debian/changelog)
case $DEB_VERSION in
  "$VERSION"-*) ;;
  *) echo "package: dist/debian/changelog ($DEB_VERSION) does not match the version $VERSION" >&2; exit 1 ;;
esac
OUT=$ROOT/packages
mkdir -p "$OUT"
WHAT=${1:-all}

# ---- the Linux game and the data, for Debian's layout (the Windows downloads take the data) ----
echo "== package: Linux build (build-deb)"
# Debian's build flags with every hardening feature (dpkg-buildflags): _FORTIFY_SOURCE, the stack
# protector, format checks, relro and bind-now. Given on the command line, so that a build folder
# configured before takes them too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
DEB_CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DRIVULON_INSTALL_DATADIR=share/games/rivulon \
  -DRIVULON_TESTS=OFF -DRIVULON_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $DEB_CPPFLAGS" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $DEB_CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  >/dev/null
# The game, the data and the icons: what the package installs (no tests, samples or level proofs).
cmake --build build-deb -j "$JOBS" --target Rivulon rivulon_data rivulon_icons

# ---- the Debian package ----
if [ "$WHAT" != windows ]; then
echo "== package: rivulon_${DEB_VERSION}_amd64.deb"
# The package's tree where dpkg-shlibdeps expects it (debian/PACKAGE below the folder it runs in).
PKG_WORK=build-deb/package
STAGE=$PKG_WORK/debian/rivulon
rm -rf "$PKG_WORK"
DESTDIR=$PWD/$STAGE cmake --install build-deb >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$STAGE/usr/games/rivulon"
DOC=$STAGE/usr/share/doc/rivulon
install -d -m 0755 "$DOC"
install -m 0644 dist/debian/copyright "$DOC/copyright"
gzip -9n <dist/debian/changelog >"$DOC/changelog.Debian.gz"
# Every manual page, the English one and its translations (man/LANG/man6), compressed.
chmod 0644 "$DOC/changelog.Debian.gz"
find "$STAGE/usr/share/man" -name '*.6' -type f | while read -r page; do
  gzip -9n "$page"
  chmod 0644 "$page.gz"
done
find "$STAGE" -type d -exec chmod 0755 {} +
# The dependencies are what dpkg-shlibdeps finds the program linked against.
printf 'Source: rivulon\n\nPackage: rivulon\nArchitecture: amd64\n' >"$PKG_WORK/debian/control"
DEPENDS=$(cd "$PKG_WORK" && dpkg-shlibdeps -O debian/rivulon/usr/games/rivulon |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$DEPENDS" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
SIZE=$(du -sk --exclude=DEBIAN "$STAGE" | cut -f1)
install -d -m 0755 "$STAGE/DEBIAN"
sed -e "s/@VERSION@/$DEB_VERSION/" -e "s/@SIZE@/$SIZE/" -e "s/@DEPENDS@/$DEPENDS/" \
  dist/debian/control.in >"$STAGE/DEBIAN/control"
(cd "$STAGE" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum) \
  >"$STAGE/DEBIAN/md5sums"
chmod 0644 "$STAGE/DEBIAN/control" "$STAGE/DEBIAN/md5sums"
DEB=$OUT/rivulon_${DEB_VERSION}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$STAGE" "$DEB" >/dev/null
echo "package: $DEB"
echo "== package: lintian"
lintian --fail-on error --tag-display-limit 0 "$DEB" | tee "$OUT/lintian.txt"
fi
[ "$WHAT" = deb ] && exit 0

# ---- the Windows game ----
echo "== package: Windows libraries (build-win/deps)"
bash scripts/windows-deps.sh "$ROOT/build-win/deps"
echo "== package: Windows build (build-win)"
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DRIVULON_WIN_DEPS="$ROOT/build-win/deps/prefix" >/dev/null
cmake --build build-win -j "$JOBS" --target Rivulon
x86_64-w64-mingw32-strip build-win/bin/Rivulon.exe

ZIPNAME=Rivulon-$VERSION-windows-x64
echo "== package: $ZIPNAME.zip"
ZIPDIR=build-win/zip
rm -rf "$ZIPDIR"
mkdir -p "$ZIPDIR/level"
cp build-win/bin/Rivulon.exe build-deb/bin/Rivulon.wad "$ZIPDIR/"
for source in assets/levels/level*.txt; do
  stem=$(basename "$source" .txt)
  cp "build-deb/bin/level/$stem.dat" "$ZIPDIR/level/"
done
sed "s/@VERSION@/$VERSION/g" dist/windows/README.txt | sed 's/$/\r/' >"$ZIPDIR/README.txt"
sed 's/$/\r/' LICENSE >"$ZIPDIR/LICENSE.txt"
rm -f "$OUT/$ZIPNAME.zip"
(cd "$ZIPDIR" && TZ=UTC zip -X -q -r "$OUT/$ZIPNAME.zip" Rivulon.exe Rivulon.wad level README.txt LICENSE.txt)
echo "package: $OUT/$ZIPNAME.zip"

echo "== package: $ZIPNAME-setup.exe"
makensis -V2 -DVERSION="$VERSION" -DSRCDIR="$ROOT/$ZIPDIR" \
  -DOUTFILE="$OUT/$ZIPNAME-setup.exe" dist/windows/rivulon.nsi
echo "package: $OUT/$ZIPNAME-setup.exe"
ls -l "$OUT"
