#!/usr/bin/env bash
# Cross-compiles the host's Windows parts (host/mingw: Windows API layer, host logic,
# stand-in engine, resources) with MinGW-w64 into ${VEL_WINDOWS_BUILD_DIR:-build-windows},
# checks the program's resources and, where Wine is installed, runs it under Wine on a
# virtual X display: arguments, first-frame showing, DPI scaling, minimum size, exit codes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${VEL_WINDOWS_BUILD_DIR:-build-windows}
EXE="$BUILD_DIR/vel_ventaro_v2.exe"
failed=0
check() { # check <name> <expected> <actual>
  if [ "$2" == "$3" ]; then
    echo "windows-host: ok   $1"
  else
    echo "windows-host: FAIL $1"
    echo "  expected: $2"
    echo "  actual:   $3"
    failed=1
  fi
}

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  GENERATOR=()
  command -v ninja >/dev/null 2>&1 && GENERATOR=(-G Ninja)
  cmake -S host/mingw -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/host/mingw/toolchain-x86_64-w64-mingw32.cmake" >/dev/null
fi
cmake --build "$BUILD_DIR"

version=$(sed -nE 's/^project\([A-Za-z]+ VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
build=$(sed -nE 's/^set\(VEL_BUILD_NUMBER ([0-9]+)\)/\1/p' CMakeLists.txt)
check "GUI program" "Windows GUI" "$(x86_64-w64-mingw32-objdump -p "$EXE" | sed -nE 's/^Subsystem.*\((.*)\)/\1/p')"
check "version text" "$version+$build" "$(strings -el "$EXE" | grep -m1 -A1 '^FileVersion$' | tail -1)"
check "manifest: no elevation, per-monitor DPI v2, Windows 10" "asInvoker PerMonitorV2 8e0f7a12" \
  "$(text=$(strings "$EXE"); for word in asInvoker PerMonitorV2 8e0f7a12; do
       [[ $text == *"$word"* ]] && echo -n "$word "; done | sed 's/ $//')"

WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -x "$WINE" ] || ! command -v xvfb-run >/dev/null 2>&1; then
  echo "windows-host: Wine or xvfb-run missing: the program was built but not run"
  exit $failed
fi

# A program folder with a data directory holding the app module's marker, one without.
RUN="$BUILD_DIR/run"
rm -rf "$RUN" && mkdir -p "$RUN/app/data/Vel" "$RUN/bare"
touch "$RUN/app/data/Vel/qmldir"
cp "$EXE" "$RUN/app/" && cp "$EXE" "$RUN/bare/"
export WINEPREFIX="$PWD/$BUILD_DIR/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER
WINESERVER=$(command -v wineserver || echo "$(dirname "$WINE")/wineserver")
xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
  set -u
  wine=$1 run=$2
  "$wine" wineboot -i >/dev/null 2>&1
  for dpi in 96 144; do
    "$wine" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    "$WINESERVER" -w
    VEL_HOST_STUB_REPORT=1 timeout 60 "$wine" "$run/app/vel_ventaro_v2.exe" --base-url "Gäste zimmer" "" \
      >"$run/out-$dpi.txt" 2>"$run/err-$dpi.txt"
    echo $? >"$run/rc-$dpi.txt"
  done
  timeout 60 "$wine" "$run/bare/vel_ventaro_v2.exe" >"$run/out-bare.txt" 2>"$run/err-bare.txt"
  echo $? >"$run/rc-bare.txt"
  "$WINESERVER" -k
' _ "$WINE" "$RUN"

report() { grep -a '^ARGUMENTS' "$RUN/out-$1.txt" | tr -d '\r' || true; }
check "under Wine at 96 DPI: exit code" "0" "$(cat "$RUN/rc-96.txt")"
check "under Wine at 96 DPI: arguments, shown after first frame, frame, minimum" \
  'ARGUMENTS ["--base-url","Gäste zimmer",""] VISIBLE BEFORE FRAME 0 AFTER 1 FRAME 10 10 1280 720 MINIMUM 800 600' \
  "$(report 96)"
check "under Wine at 144 DPI: exit code" "0" "$(cat "$RUN/rc-144.txt")"
check "under Wine at 144 DPI: scaled frame, same minimum" \
  'ARGUMENTS ["--base-url","Gäste zimmer",""] VISIBLE BEFORE FRAME 0 AFTER 1 FRAME 15 15 1920 1080 MINIMUM 800 600' \
  "$(report 144)"
check "under Wine without the app: exit code" "1" "$(cat "$RUN/rc-bare.txt")"
check "under Wine without the app: message" "Failed to create view controller." \
  "$(grep -a -o 'Failed to create view controller.' "$RUN/err-bare.txt" || true)"
exit $failed
