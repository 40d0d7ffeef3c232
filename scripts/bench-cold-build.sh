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
# The timer's figures and awk's read them with a decimal point.
export LC_NUMERIC=C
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

# run <label> <command...>: runs the command under the shell's own timer and prints its
# figures (CPU time: that of the command and every process below it).
run() {
  local label=$1
  shift
  local out="$BUILD/.time-$label" status=0
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >"$BUILD/.log-$label" 2>&1; } 2>"$out" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$BUILD/.log-$label"
    echo "$label failed" >&2
    exit 1
  fi
  read -r wall user sys <"$out"
  awk -v label="$label" -v wall="$wall" -v user="$user" -v sys="$sys" 'BEGIN {
    printf "%-9s wall %8.1f s   cpu %8.1f s (user %.1f + sys %.1f)\n", label, wall, user + sys, user, sys
  }'
}

echo "source $SRC ($(git -C "$SRC" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "build  $BUILD, $JOBS jobs${VEL_BENCH_CPUS:+, cores $VEL_BENCH_CPUS}, load $(cut -d' ' -f1-3 /proc/loadavg)"
run configure "${PIN[@]}" cmake -S "$SRC" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
run build "${PIN[@]}" cmake --build "$BUILD" --parallel "$JOBS"
steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$BUILD/.log-build" | tail -n 1 | tr -d '[]' | cut -d/ -f2)
echo "steps  ${steps:-?}, load after $(cut -d' ' -f1-3 /proc/loadavg)"
