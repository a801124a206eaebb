#!/bin/sh
# Builds the libFuzzer targets (the formula model and its interval evaluation, the command line, the table of values and the
# points of interest on curves, slope, area, fit y, the window screen and both plotters) with clang (ASan + UBSan) in <builddir>
# and runs each for a short fixed number of runs. Extra arguments go to every target,
# e.g. -max_total_time=200 for a longer run.
#   tools/fuzz-smoke.sh build-fuzz
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 <builddir> [libFuzzer options]" >&2
  exit 2
fi
source=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)  # absolute: a target may change its working directory
shift
cxx=${CXX:-clang++}
cmake -S "$source" -B "$build" -DZUVIK_TESTS=OFF -DZUVIK_BENCH=OFF -DZUVIK_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target fuzz_openformel fuzz_syntax fuzz_rechne fuzz_program fuzz_interval fuzz_commandline fuzz_table fuzz_answers fuzz_graph fuzz_window fuzz_plotter
for target in fuzz_openformel fuzz_syntax fuzz_rechne fuzz_program fuzz_interval fuzz_commandline fuzz_table fuzz_answers fuzz_graph fuzz_window fuzz_plotter; do
  options="$*"
  if [ -z "$options" ]; then
    # The reader writes and reads a file each run, so it gets fewer runs.
    # The sampler's target evaluates 240 columns twice per run; the table's draws frames and
    # needs long button sequences from the first run on.
    case $target in
      fuzz_openformel) options=-runs=4000 ;;
      fuzz_program) options=-runs=5000 ;;
      fuzz_table) options="-runs=3000 -len_control=0 -max_len=512" ;;
      fuzz_answers) options=-runs=3000 ;;  # each run refines points on up to three curves
      fuzz_graph) options=-runs=2000 ;;    # each run integrates twice, up to 12000 evaluations each
      fuzz_window) options="-runs=2000 -len_control=0 -max_len=512" ;;
      fuzz_plotter) options="-runs=1500 -len_control=0 -max_len=512" ;;  # samples, searches, integrates
      *) options=-runs=20000 ;;
    esac
  fi
  echo "== $target $options"
  corpus="$build/tests/fuzz/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  "$build/tests/fuzz/$target" -seed=1 $options "$corpus"
done
