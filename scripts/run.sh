#!/usr/bin/env bash
# Installs what is needed, builds, starts the cloud simulator on loopback and then
# the app against it. Stop with Ctrl+C; the simulator is stopped with the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${VEL_BUILD_DIR:-build}
SIM_PORT=${VEL_SIM_PORT:-8480}

"$BUILD_DIR/sim/velcloud-sim" --host 127.0.0.1 --port "$SIM_PORT" --scenario sim/scenarios/demo.json &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true' EXIT
sleep 1

APP="$BUILD_DIR/host/vel_ventaro_v2"
# The host loads the app's QML module from data/Vel beside itself.
if [ -x "$APP" ] && [ -f "$BUILD_DIR/host/data/Vel/qmldir" ]; then
  export VEL_BASE_URL="http://127.0.0.1:$SIM_PORT"
  export VEL_DOCUMENT_HOST="127.0.0.1:$SIM_PORT"
  export VEL_DISCOVERY_BROADCAST=127.255.255.255
  export VEL_LAN_HTTP_PORT=8081
  "$APP" "$@"
else
  echo "The app window is not built yet; the simulator runs at http://127.0.0.1:$SIM_PORT (Ctrl+C stops it)."
  echo "Demo account: demo@vel.example / Lueften#2026"
  wait "$SIM_PID"
fi
