#!/usr/bin/env bash
# Formats every C++ file of the repository with .clang-format, or with --check only reports the
# files that differ from it and exits 1 when there are any (CI runs the check).
#
#   bash scripts/format.sh           # rewrite files in place
#   bash scripts/format.sh --check   # report, change nothing
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/setup.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
