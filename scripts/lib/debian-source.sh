# Fetching Debian source packages for the cross builds (Windows, web), sourced by their scripts.
# The deb-src entries are handed to the one apt call that needs them (its own sources file,
# package lists and cache under $DEBSRC_APT_DIR), so the machine's apt configuration is not
# changed, and apt checks every file against the signed archive index.
#
# Before sourcing, set:
#   DEBSRC_DIR      where the sources are unpacked (one folder per package, NAME-UPSTREAM)
#   DEBSRC_APT_DIR  apt's private state (sources file, lists, cache)
#   DEBSRC_TAG      the calling script's name, for its messages
# Functions:
#   debsrc_source_of PACKAGE          "source-name version" of an installed binary package
#   debsrc_dir SOURCE VERSION         the unpacked folder of SOURCE, fetched when missing
#   debsrc_library_versions           sets ZLIB_SRC/ZLIB_VERSION, PNG_..., FT_..., SDL_...: the
#                                     sources of the libraries the Linux build uses

debsrc_source_of() {
  dpkg-query -W -f='${source:Package} ${source:Version}' "$1"
}

# apt-get with the private state; the lists are fetched on the first call.
debsrc_apt() {
  local tool=$1
  shift
  mkdir -p "$DEBSRC_APT_DIR/lists/partial" "$DEBSRC_APT_DIR/cache/archives/partial"
  if [ ! -f "$DEBSRC_APT_DIR/sources.list" ]; then
    local key=/usr/share/keyrings/debian-archive-keyring.gpg
    cat >"$DEBSRC_APT_DIR/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
  fi
  local opts=(-o "Dir::Etc::SourceList=$DEBSRC_APT_DIR/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$DEBSRC_APT_DIR/lists" -o "Dir::Cache=$DEBSRC_APT_DIR/cache"
    -o "APT::Sandbox::User=root" -qq)
  if [ ! -f "$DEBSRC_APT_DIR/updated" ]; then
    apt-get "${opts[@]}" update
    touch "$DEBSRC_APT_DIR/updated"
  fi
  "$tool" "${opts[@]}" "$@"
}

# Unpacks SOURCE=VERSION into $DEBSRC_DIR.
debsrc_fetch() {
  local name=$1 version=$2
  mkdir -p "$DEBSRC_DIR"
  if (cd "$DEBSRC_DIR" && debsrc_apt apt-get source "$name=$version" 2>/dev/null); then return; fi
  # The archive keeps only the newest revision of a release's package: when the installed one has
  # been superseded (a security update not yet installed here), take the newest revision of the
  # same upstream version, which is what a fresh machine installs.
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local candidates
  candidates=$(debsrc_apt apt-cache showsrc "$name" | sed -n 's/^Version: //p' |
    while read -r v; do
      u=${v#*:}
      [ "${u%-*}" = "$upstream" ] && echo "$v"
    done | sort -Vru)
  local v
  for v in $candidates; do
    echo "$DEBSRC_TAG: $name $version is superseded in the archive; trying $v" >&2
    if (cd "$DEBSRC_DIR" && debsrc_apt apt-get source "$name=$v"); then return; fi
  done
  echo "$DEBSRC_TAG: no source of $name $upstream could be fetched" >&2
  return 1
}

debsrc_dir() {
  local name=$1 version=$2
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$DEBSRC_DIR/$name-$upstream
  [ -d "$dir" ] || debsrc_fetch "$name" "$version" >&2
  [ -d "$dir" ] || { echo "$DEBSRC_TAG: $dir missing after apt-get source" >&2; return 1; }
  echo "$dir"
}

# The cross builds make the same libraries as the Linux build links, from the same sources.
debsrc_library_versions() {
  read -r ZLIB_SRC ZLIB_VERSION <<<"$(debsrc_source_of zlib1g-dev)"
  read -r PNG_SRC PNG_VERSION <<<"$(debsrc_source_of libpng-dev)"
  read -r FT_SRC FT_VERSION <<<"$(debsrc_source_of libfreetype-dev)"
  read -r SDL_SRC SDL_VERSION <<<"$(debsrc_source_of libsdl2-dev)"
}
