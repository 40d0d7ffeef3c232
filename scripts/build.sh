#!/usr/bin/env bash
# Configures and builds the project into ${VEL_BUILD_DIR:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${VEL_BUILD_DIR:-build}
GENERATOR=()
command -v ninja >/dev/null 2>&1 && GENERATOR=(-G Ninja)
LAUNCHER=()
# ccache is optional: where a developer has it, rebuilds in other work trees reuse objects.
command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # clang: GCC 12 miscompiles parts of the coroutine code (see CMakeLists.txt).
  cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${LAUNCHER[@]}" "$@"
fi
cmake --build "$BUILD_DIR" --parallel "${VEL_JOBS:-$(nproc)}"
