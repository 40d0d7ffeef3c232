#!/usr/bin/env bash
# Measures a cold build: configures a fresh build directory outside the source tree,
# with ccache off, and builds everything with the given number of jobs.
#
#   scripts/bench-cold-build.sh [JOBS] [SOURCE_DIR]
#
# VEL_BENCH_CPUS=0,1   pins configure and build to these cores (taskset -c), so that
#                      the wall time does not depend on how many cores are free.
# VEL_BENCH_KEEP=1     keeps the build directory (it is removed by default).
#
# Prints the wall time and the CPU time (user + sys of every compiler and linker run)
# of the configure step and of the build. The CPU time hardly depends on what else
# runs on the machine; the wall time does.
set -euo pipefail
JOBS=${1:-2}
SRC=$(cd "${2:-$(dirname "$0")/..}" && pwd)
BUILD=$(mktemp -d "${TMPDIR:-/tmp}/vel-cold-build.XXXXXX")
export CCACHE_DISABLE=1
PIN=()
if [ -n "${VEL_BENCH_CPUS:-}" ]; then
  PIN=(taskset -c "$VEL_BENCH_CPUS")
fi
GENERATOR=()
command -v ninja >/dev/null 2>&1 && GENERATOR=(-G Ninja)
cleanup() { [ -n "${VEL_BENCH_KEEP:-}" ] || rm -rf "$BUILD"; }
trap cleanup EXIT

# run <label> <command...>: runs the command under /usr/bin/time and prints its figures.
run() {
  local label=$1
  shift
  local out="$BUILD/.time-$label"
  /usr/bin/time -f '%e %U %S' -o "$out" "$@" >"$BUILD/.log-$label" 2>&1 || {
    tail -n 40 "$BUILD/.log-$label"
    echo "$label failed" >&2
    exit 1
  }
  read -r wall user sys <"$out"
  printf '%-9s wall %8.1f s   cpu %8.1f s (user %.1f + sys %.1f)\n' "$label" "$wall" \
    "$(echo "$user + $sys" | bc)" "$user" "$sys"
}

echo "source $SRC ($(git -C "$SRC" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "build  $BUILD, $JOBS jobs${VEL_BENCH_CPUS:+, cores $VEL_BENCH_CPUS}, load $(cut -d' ' -f1-3 /proc/loadavg)"
run configure "${PIN[@]}" cmake -S "$SRC" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
run build "${PIN[@]}" cmake --build "$BUILD" --parallel "$JOBS"
steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$BUILD/.log-build" | tail -n 1 | tr -d '[]' | cut -d/ -f2)
echo "steps  ${steps:-?}, load after $(cut -d' ' -f1-3 /proc/loadavg)"
