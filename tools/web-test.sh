#!/usr/bin/env bash
# Builds the web folder and tests it in headless Chromium against the desktop build, at phone
# and desktop sizes. Prints what each file costs to transfer and the figures the tests measure.
#   tools/web-test.sh [web build folder] [desktop program]
# The desktop program (default build/zuvik) gives the frames the browser must show.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-web}
desktop=${2:-build/zuvik}
jobs=$(nproc 2>/dev/null || echo 2)
case $desktop in /*) ;; *) desktop=$PWD/$desktop ;; esac
# The node that em++ runs finds Debian's node modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DZUVIK_WERROR=ON >/dev/null
cmake --build "$folder" -j"$jobs" --target zuvik zuvik_page
# Debian's python3-websocket belongs to Debian's python.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
echo "transferred, gzip -9:"
total=0
for f in "$folder"/web/*; do
  n=$(gzip -9c "$f" | wc -c)
  total=$((total + n))
  printf '  %-22s %8d bytes\n' "$(basename "$f")" "$n"
done
printf '  %-22s %8d bytes\n' total "$total"
if [ "$total" -ge 256000 ]; then
  echo "the web folder is over its budget of 250 KB transferred" >&2
  exit 1
fi
export ZUVIK_WEB_DIR="$PWD/$folder/web" ZUVIK_BIN="$desktop" ZUVIK_SOURCE_DIR="$PWD" PYTHONDONTWRITEBYTECODE=1
# The desktop's frames, the bank and the page's texts; then phones, offline use, screen readers.
"$python" tests/web/test_web.py -v
"$python" tests/web/test_phone.py -v
