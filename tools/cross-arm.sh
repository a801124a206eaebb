#!/bin/bash
# Cross-builds Zuvik for 32-bit ARM Linux (Debian armel: ARMv5TE, soft float, like the
# console) and runs the unit tests under qemu-arm, so that faults which x86-64 hides
# (unsigned char, 32-bit long and pointers, NaN to int conversions) show up here.
#
#   tools/cross-arm.sh [builddir]          builddir defaults to build-arm in the tree
#   ZUVIK_ARM_ARCH=armhf tools/cross-arm.sh  the same for armhf (ARMv7, hard float)
#
# Run as root on Debian 12. It installs what is missing through apt (the cross compiler,
# qemu-user, cmake, pkg-config), adds the ARM architecture to dpkg for the package
# lists, and fetches the ARM libraries with `apt-get download` into the build folder:
# the ARM -dev packages cannot be installed through apt beside the x86-64 ones, so they
# are unpacked into a sysroot there instead. Downloads and the build are kept, so a
# second run only rebuilds what changed. The scenario tests (a real window) are left out.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$src/build-arm}")
arch=${ZUVIK_ARM_ARCH:-armel}
case $arch in
  armel) triple=arm-linux-gnueabi ;;
  armhf) triple=arm-linux-gnueabihf ;;
  *) echo "cross-arm.sh: ZUVIK_ARM_ARCH must be armel or armhf, not '$arch'" >&2; exit 2 ;;
esac
top=$build/$arch
debs=$top/debs
sysroot=$top/sysroot
cmakedir=$top/build
started=$SECONDS

say() { printf '== cross-arm (%s, %3d s): %s\n' "$arch" $((SECONDS - started)) "$*"; }

# Host tools, by the command each package brings.
missing=()
for pair in "$triple-g++:g++-$triple" qemu-arm:qemu-user cmake:cmake make:make \
    pkg-config:pkg-config python3:python3; do
  command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
apt_updated=0
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  apt-get update -qq
  apt_updated=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The ARM package lists.
# (Read whole first: with pipefail, grep -q closing the pipe early would fail the test.)
foreign=$(dpkg --print-foreign-architectures)
if ! grep -qx "$arch" <<<"$foreign"; then
  say "adding the $arch architecture to dpkg"
  dpkg --add-architecture "$arch"
  apt_updated=0
fi
# Every apt-cache or apt-get call builds apt's cache of all package lists anew (several
# seconds) where the system keeps none, as Debian's container images do: keep one in the
# build folder. The package files chosen below are kept too, with a key of the ARM lists
# they came from, and chosen again only when the lists change.
apt=(-o Dir::Cache::pkgcache="$top/apt-pkgcache.bin" -o APT::Sandbox::User=root)
mkdir -p "$top"
shopt -s nullglob
lists=(/var/lib/apt/lists/*_binary-"${arch}"_Packages*)
if ((${#lists[@]} == 0)); then
  ((apt_updated)) || { say "apt-get update"; apt-get update -qq; }
  lists=(/var/lib/apt/lists/*_binary-"${arch}"_Packages*)
fi
shopt -u nullglob

# The packages: the -dev packages for headers, link names, pkg-config and CMake files,
# and the run-time libraries with everything they depend on (libc, libstdc++ and the
# many libraries SDL 2 links against), so that qemu runs the programs out of the sysroot.
# libsdl1.2debian is the classic SDL 1.2, which the compat shim stands in for.
devpkgs=(libsdl1.2-compat-dev libsdl-image1.2-dev libgtest-dev libgmock-dev)
runroots=(libsdl1.2-compat libsdl1.2-compat-shim libsdl-image1.2 libsdl2-2.0-0)
key=$(stat -c '%n %s %Y' "${lists[@]}"; echo "${devpkgs[*]} / ${runroots[*]}")
mkdir -p "$debs"
cd "$debs"
if [ "$key" != "$(cat packages.key 2>/dev/null)" ] || [ ! -s wanted ]; then
  say "choosing the packages"
  rm -f packages.key
  mapfile -t runpkgs < <(
    apt-cache "${apt[@]}" depends --recurse --important --no-recommends --no-suggests \
        --no-conflicts --no-breaks --no-replaces --no-enhances "${runroots[@]/%/:$arch}" |
      sed -n "s/^\([a-z0-9][a-z0-9.+-]*\):$arch\$/\1/p" |
      grep -vx -e libsdl1.2debian -e sysvinit-utils | sort -u)
  pkgs=("${devpkgs[@]}" "${runpkgs[@]}")
  # --print-uris names each package's file; it leaves out the files already in the
  # current folder, so it runs in an empty one.
  mkdir -p "$top/empty"
  (cd "$top/empty" && apt-get "${apt[@]}" download --print-uris "${pkgs[@]/%/:$arch}") |
    awk '{print $2}' | sort >wanted
  [ -s wanted ] || { echo "cross-arm.sh: apt found no $arch packages" >&2; exit 1; }
fi

# Download what is not here yet.
mapfile -t absent < <(while read -r f; do [ -f "$f" ] || echo "${f%%_*}:$arch"; done <wanted)
if ((${#absent[@]})); then
  say "downloading ${#absent[@]} packages"
  apt-get "${apt[@]}" download -qq "${absent[@]}"
fi
echo "$key" >packages.key

# Unpack into a fresh sysroot whenever the set of package files changed.
if ! cmp -s wanted "$top/sysroot.stamp" || [ ! -d "$sysroot" ]; then
  say "unpacking $(wc -l <wanted) packages into $sysroot"
  rm -rf "$sysroot"
  mkdir -p "$sysroot/etc"
  while read -r f; do dpkg-deb -x "$f" "$sysroot"; done <wanted
  # An absolute link would point into the host; make each relative to the sysroot.
  while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done < <(find "$sysroot" -type l -lname '/*')
  # The ARM loader would otherwise read the host's /etc/ld.so.cache through qemu and try
  # x86 libraries from it; an empty cache makes it search the multiarch folders.
  : >"$sysroot/etc/ld.so.cache"
  cp wanted "$top/sysroot.stamp"
fi
# Old versions of packages that are no longer wanted.
while read -r f; do grep -qxF "$f" wanted || rm -f "$f"; done < <(ls -1 -- *.deb)
cd "$src"

# Configure once; later runs let the build re-run CMake when the lists change. The
# console's program is built beside the desktop one (ZUVIK_CONSOLE).
# -O2 as in the default build, but without debug information, which costs a third of
# the compile time.
if [ ! -f "$cmakedir/CMakeCache.txt" ]; then
  say "configuring"
  generator="Unix Makefiles"
  command -v ninja >/dev/null && generator=Ninja
  cmake -S "$src" -B "$cmakedir" -G "$generator" \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/arm-linux-gnueabi.cmake" \
    -DZUVIK_ARM_TRIPLE="$triple" -DZUVIK_ARM_SYSROOT="$sysroot" \
    -DZUVIK_CONSOLE=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZUVIK_TESTS=ON -DZUVIK_BENCH=OFF -DZUVIK_WERROR=ON >"$top/configure.log" ||
    { cat "$top/configure.log"; exit 1; }
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
say "building"
cmake --build "$cmakedir" -j2

# Only the tests that run an ARM program under the emulator. Host-side checks (the data
# generator's) give the same answer as in the plain build, and CMake puts the emulator in
# front of a host program named by its imported target (Python3::Interpreter) too, which
# the ELF header tells apart. The scenario tests (label "scenario") need a real window.
hostonly=$(ctest --test-dir "$cmakedir" --show-only=json-v1 | python3 -c '
import json, os, re, sys

def runs_arm_program(command):
    if not command or not command[0].endswith("qemu-arm"):
        return False
    # The program is the first of the emulator arguments that is a file.
    for arg in command[1:]:
        if os.path.isfile(arg):
            with open(arg, "rb") as f:
                head = f.read(20)
            return head[:4] == b"\x7fELF" and head[18:20] == b"\x28\x00"  # EM_ARM
    return False

names = [t["name"] for t in json.load(sys.stdin)["tests"] if not runs_arm_program(t.get("command"))]
print("^(" + "|".join(re.escape(n) for n in names) + ")$" if names else "^$")')
say "running the unit tests under qemu-arm"
ctest --test-dir "$cmakedir" -E "$hostonly" -LE scenario -j2 --timeout 300 --output-on-failure

say "done in $((SECONDS - started)) s"
