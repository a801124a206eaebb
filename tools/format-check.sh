#!/bin/sh
# Fails when a C++ file of the tree is not laid out as .clang-format says, and names each
# place. Run from anywhere; needs clang-format (Debian's clang-format package).
#   tools/format-check.sh            check every tracked .cpp and .h file
#   tools/format-check.sh FILE...    check only these
# To lay a file out as the check wants it: clang-format -i FILE
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if [ $# -gt 0 ]; then
  exec "$format" --dry-run --Werror "$@"
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror
else
  find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 "$format" --dry-run --Werror
fi
