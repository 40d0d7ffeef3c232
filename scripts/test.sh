#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/build.sh
# The host's Windows parts: cross-compiled with MinGW-w64 and run under Wine.
windows=0
scripts/build-windows-host.sh || windows=$?
BUILD_DIR=${VEL_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "${VEL_TEST_JOBS:-2}"
exit $windows
