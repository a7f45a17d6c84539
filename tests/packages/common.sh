# Helpers shared by the package checks (sourced): test bookkeeping and the settings file reader.

PASSED=0
FAILED=0
check() {  # check DESCRIPTION COMMAND...: runs the command, counts and reports the result
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
    PASSED=$((PASSED + 1))
  else
    echo "FAIL  $what"
    FAILED=$((FAILED + 1))
  fi
}
finish() {  # the summary; non-zero when anything failed
  echo "-- $PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
}

# setting FILE NAME: the value of NAME in a settings file of the game (data/config.dat: a
# little-endian u32 count, then name and value as a u32 length and the bytes each). Empty when the
# file or the name is missing.
setting() {
  [ -f "$1" ] || return 0
  od -An -v -tu1 "$1" | tr -s ' \n' '\n\n' | sed '/^$/d' | awk -v want="$2" '
    function u32(  v) { v = b[p] + 256 * b[p + 1] + 65536 * b[p + 2] + 16777216 * b[p + 3]; p += 4; return v }
    function str(  n, s, j) { n = u32(); s = ""; for (j = 0; j < n; j++) s = s sprintf("%c", b[p + j]); p += n; return s }
    { b[n++] = $1 }
    END {
      p = 0
      if (n < 4) exit
      count = u32()
      for (i = 0; i < count && p < n; i++) { name = str(); value = str(); if (name == want) { print value; exit } }
    }'
}

# expected_outcome LEVELS_DIR LEVEL: "NEXT SCORE" of the level's replay (build/levels/expected.txt).
expected_outcome() {
  awk -v level="$2" '$1 == level { print $2, $3 }' "$1/expected.txt"
}
