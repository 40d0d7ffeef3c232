#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from the build tree, unpacked the
# way dpkg installs it, the app started as its menu entry starts it (with the stand-in
# app module in place of the app), the simulator started from its command on loopback.
# Usage: check_package.sh <build dir> <stand-in module folder> <top-level CMakeLists.txt>
set -uo pipefail
BUILD=$1 STUB=$2 LISTS=$3
work=$(mktemp -d)
sim_pid=
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
passed=0 failed=0
check() { # check <name> <expected> <actual>
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

if ! cpack -G DEB -B "$work/out" --config "$BUILD/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/*.deb)
version=$(sed -nE 's/^project\([A-Za-z]+ VERSION ([0-9.]+).*/\1/p' "$LISTS")
build=$(sed -nE 's/^set\(VEL_BUILD_NUMBER ([0-9]+)\)/\1/p' "$LISTS")
check "package name" "vel-ventaro" "$(dpkg-deb -f "$deb" Package)"
check "package version" "$version+$build" "$(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6quick6 libqt6widgets6 qml6-module-qtquick qml6-module-qtquick-controls; do
  check "depends on $needed" "$needed" "$(grep -oE "(^|, )$needed( |,|$)" <<<"$depends" | grep -oE "$needed" | head -1)"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/vel-ventaro.desktop"
check "desktop entry is valid" "" "$(desktop-file-validate "$desktop" 2>&1)"
command=$(sed -nE 's/^Exec=([^ ]+).*/\1/p' "$desktop")
check "Exec's command is installed in /usr/bin" "yes" "$([ -x "$root/usr/bin/$command" ] && echo yes)"
check "the command is the host program" "$root/usr/lib/vel-ventaro/vel_ventaro_v2" \
  "$(readlink -f "$root/usr/bin/$command")"
icon=$(sed -nE 's/^Icon=(.*)/\1/p' "$desktop")
for size in 16x16 48x48 256x256; do
  check "icon $size" "PNG image data, ${size/x/ x }" \
    "$(file -b "$root/usr/share/icons/hicolor/$size/apps/$icon.png" | cut -d, -f1-2)"
done
check "scalable icon" "yes" "$([ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] && echo yes)"
if [ -f "$BUILD/host/data/Vel/qmldir" ]; then
  check "the app module is packaged" "yes" "$([ -f "$root/usr/lib/vel-ventaro/data/Vel/qmldir" ] && echo yes)"
fi

# Started as the menu entry starts it, from another directory; the stand-in module
# replaces the app so that the run needs no network and ends by itself.
rm -rf "$root/usr/lib/vel-ventaro/data/Vel"
mkdir -p "$root/usr/lib/vel-ventaro/data" && cp -r "$STUB/Vel" "$root/usr/lib/vel-ventaro/data/"
output=$(cd / && PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 30 "$command" --report-and-quit 2>&1)
check "started from the menu entry: exit code" "0" "$?"
check "started from the menu entry: the app got its arguments" 'ARGUMENTS ["--report-and-quit"]' \
  "$(grep -oE 'ARGUMENTS \[[^]]*\]' <<<"$output")"

# The simulator finds its installed demo scenario.
"$root/usr/bin/velcloud-sim" --host 127.0.0.1 --port 0 --no-lan >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
check "simulator starts with the installed demo scenario" "velcloud-sim listening on http://127.0.0.1:" \
  "$(head -1 "$work/sim.out" | grep -oE '^velcloud-sim listening on http://127\.0\.0\.1:')"
[ -s "$work/sim.out" ] || cat "$work/sim.err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
