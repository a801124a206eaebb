#!/usr/bin/env bash
# The program as a new user gets it, checked end to end:
#   1. configured and built with the test and benchmark packages hidden (SDL alone suffices),
#      and asking for the tests explicitly without their packages fails loudly;
#   2. packaged as a .deb by CPack; desktop-file-validate passes and lintian finds no error;
#   3. installed (dpkg -i when root, else unpacked into a throw-away root) and started under
#      Xvfb from an unrelated folder: a formula typed, the program quit, the bank checked in
#      $XDG_DATA_HOME/zuvik/zuvik.dat (tests/scenario/test_install.py, class Installed).
# Usage: tools/package-check.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=$(nproc 2>/dev/null || echo 2)
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_muparser=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON)

echo "-- configure and build with the test and benchmark packages hidden"
# Debian's hardening flags, as a package build would set them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUVIK_WERROR=ON "${hide[@]}" \
      -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" \
      | tee "$build.configure.log"
grep -q "Zuvik: tests left out: GTest, Python3" "$build.configure.log"
grep -q "Zuvik: benchmarks left out: benchmark, muparser" "$build.configure.log"
rm -f "$build.configure.log"
cmake --build "$build" -j"$jobs"

echo "-- -DZUVIK_TESTS=ON without GoogleTest must fail"
scratch=$(mktemp -d)
if cmake -S . -B "$scratch" -DZUVIK_TESTS=ON -DZUVIK_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     >"$scratch.log" 2>&1; then
  echo "configuring with -DZUVIK_TESTS=ON succeeded without GoogleTest" >&2
  exit 1
fi
grep -q "GTest" "$scratch.log"
rm -rf "$scratch" "$scratch.log"

echo "-- package"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/zuvik_*.deb)
dpkg-deb --info "$deb"
desktop-file-validate dist/zuvik.desktop
echo "-- lintian (warnings are listed, errors fail)"
lintian --fail-on error --tag-display-limit 0 -I "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$deb" >/dev/null 2>&1

echo "-- installed copy under Xvfb"
root=""
cleanup() {
  if [ -n "$root" ]; then rm -rf "$root"; else dpkg --purge zuvik >/dev/null; fi
}
if [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb"
  bin=/usr/bin/zuvik
else
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  bin=$root/usr/bin/zuvik
fi
trap cleanup EXIT
ZUVIK_BIN=$bin ZUVIK_INSTALLED_BIN=$bin PYTHONDONTWRITEBYTECODE=1 \
  python3 tests/scenario/test_install.py -v Installed
