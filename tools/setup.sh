#!/usr/bin/env bash
# Sets Zuvik up on a Debian or Ubuntu machine.
#   tools/setup.sh run    install what is missing, build, start the program
#   tools/setup.sh test   install what is missing, check the C++ layout, build, run every
#                         test (plain, under ASan+UBSan, the program alone and its .deb
#                         installed, fuzz smoke runs, the unit tests for 32-bit ARM under qemu,
#                         and the web build in headless Chromium)
#   tools/setup.sh web    install what is missing, build the web folder, serve it on
#                         http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

run_packages=(g++ cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb xdotool imagemagick
               xfonts-base pcf2bdf clang libclang-rt-dev libmuparser-dev
               g++-arm-linux-gnueabi qemu-user dpkg-dev file lintian desktop-file-utils
               clang-format)
web_packages=(emscripten cmake make python3)
web_test_packages=(chromium python3-websocket)

install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

case "$mode" in
  run)
    install "${run_packages[@]}"
    cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DZUVIK_TESTS=OFF -DZUVIK_BENCH=OFF
    cmake --build build-run -j"$jobs" --target zuvik
    # The program reads data/ and ZUVIK.png from, and keeps zuvik.dat in, its working directory.
    exec ./build-run/zuvik
    ;;
  test)
    install "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
    echo "== C++ layout (clang-format) =="
    tools/format-check.sh
    echo "== plain build =="
    # Tests and benchmarks asked for by name: a missing package stops here instead of leaving them out.
    cmake -S . -B build -DZUVIK_WERROR=ON -DZUVIK_TESTS=ON -DZUVIK_BENCH=ON
    cmake --build build -j"$jobs"
    (cd build && ctest -j"$jobs" --output-on-failure)
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
    cmake -S . -B build-asan -DZUVIK_WERROR=ON -DZUVIK_SANITIZE=ON -DZUVIK_TESTS=ON -DZUVIK_BENCH=OFF
    cmake --build build-asan -j"$jobs"
    (cd build-asan && ctest -j"$jobs" --output-on-failure)
    echo "== the program alone, packaged, installed =="
    tools/package-check.sh build-package
    if [ -x tools/fuzz-smoke.sh ]; then
      echo "== fuzz smoke runs =="
      tools/fuzz-smoke.sh build-fuzz
    fi
    if [ -x tools/cross-arm.sh ]; then
      echo "== 32-bit ARM under qemu =="
      tools/cross-arm.sh build-arm
    fi
    if [ -x tools/web-test.sh ]; then
      echo "== web build in headless Chromium =="
      tools/web-test.sh build-web build/zuvik
    fi
    ;;
  web)
    install "${web_packages[@]}"
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
    cmake --build build-web -j"$jobs" --target zuvik zuvik_page
    echo "Zuvik is served on http://127.0.0.1:8000/ (Ctrl+C ends)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/web 8000
    ;;
  *)
    echo "usage: $0 run|test|web" >&2
    exit 2
    ;;
esac
