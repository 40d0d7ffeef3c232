#!/usr/bin/env bash
# Builds a libFuzzer target with clang (address and undefined-behaviour sanitizers)
# in its own build directory and runs it for a bounded time.
#   fuzz/run-fuzz.sh <target> [seconds]      e.g. fuzz/run-fuzz.sh fuzz_snapshot 600
# Findings are written to $BUILD/artifacts/; the grown corpus stays in $BUILD/corpus/.
set -euo pipefail

target=${1:?usage: fuzz/run-fuzz.sh <target> [seconds]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seeds=$root/fuzz/corpus/${target#fuzz_}

# clang and the libFuzzer runtime (Debian 12: clang-14, libclang-rt-14-dev).
packages=()
command -v clang++-14 >/dev/null 2>&1 || packages+=(clang-14)
ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || packages+=(libclang-rt-14-dev)
if [ ${#packages[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi
"$root/scripts/install-deps.sh"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVEL_BUILD_FUZZERS=ON -DVEL_BUILD_TESTS=OFF
fi
cmake --build "$build" --target "$target" --parallel "${VEL_JOBS:-2}"

mkdir -p "$build/corpus/$target" "$build/artifacts"
extra=()
[ -d "$seeds" ] && extra+=("$seeds")
# Snapshots are small; -max_len keeps each run fast while leaving room for nesting.
"$build/fuzz/$target" "$build/corpus/$target" "${extra[@]}" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
