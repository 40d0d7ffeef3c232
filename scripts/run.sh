#!/usr/bin/env bash
# Installs what is needed, builds, starts the cloud simulator on loopback and then the
# app against it. Stop with Ctrl+C (or close the window); the simulator stops with the app.
# Without a display the app runs offscreen instead: it signs in to the demo account and
# saves a picture of every page it reaches (folder: $VEL_TOUR_DIR, default build/tour).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${VEL_BUILD_DIR:-build}
SIM_PORT=${VEL_SIM_PORT:-8480}
LAN_PORT=${VEL_SIM_LAN_PORT:-8081}
DOC_PORT=${VEL_SIM_DOC_PORT:-8482}
# The cloud over https with HTTP/2, as users reach it; the build made the test CA.
CA_DIR="$BUILD_DIR/test-ca"
[ -f "$CA_DIR/server.pem" ] || scripts/make-test-ca.sh "$CA_DIR"

"$BUILD_DIR/sim/velcloud-sim" --host 127.0.0.1 --port "$SIM_PORT" --lan-http-port "$LAN_PORT" \
  --document-port "$DOC_PORT" --tls-cert "$CA_DIR/server.pem" --tls-key "$CA_DIR/server.key" \
  --scenario sim/scenarios/demo.json &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$SIM_PORT") 2>/dev/null && break
  sleep 0.1
done

APP_ARGS=(--base-url "https://127.0.0.1:$SIM_PORT" --ca-file "$CA_DIR/ca.pem"
          --document-host "127.0.0.1:$DOC_PORT"
          --discovery-broadcast 127.255.255.255 --lan-http-port "$LAN_PORT")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  TOUR_DIR=${VEL_TOUR_DIR:-$BUILD_DIR/tour}
  echo "No display found: the app runs offscreen, signs in to the demo account"
  echo "(demo@vel.example) and saves a picture of every page it reaches in $TOUR_DIR."
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/vel_tour" --out "$TOUR_DIR" "${APP_ARGS[@]}" "$@"
  exit $?
fi

echo "Demo account: demo@vel.example / Lueften#2026"
"$BUILD_DIR/host/vel_ventaro_v2" "${APP_ARGS[@]}" "$@"
