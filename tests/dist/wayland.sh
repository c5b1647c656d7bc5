#!/bin/sh
# The program under a headless Wayland compositor: it must come up on Qt's wayland plugin and
# still run a few seconds later. Skipped, with the reason, where weston or the plugin is missing.
# The headless backend has no seat, so keys, clicks and the clipboard are not tried here.
set -u
program=$1
if ! command -v weston >/dev/null 2>&1; then
  echo "SKIPPED: no Wayland compositor (Debian package weston)"
  exit 0
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=pfortwerk-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket \
  >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$runtime"' EXIT
waited=0
while [ ! -S "$runtime/$socket" ] && [ $waited -lt 50 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:"
  cat "$runtime/weston.log"
  exit 1
fi
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
  timeout 3 "$program" >"$runtime/program.log" 2>&1
status=$?
if grep -q 'Could not find the Qt platform plugin "wayland"' "$runtime/program.log"; then
  echo "SKIPPED: Qt's wayland plugin is not installed (Debian package qt6-wayland)"
  exit 0
fi
# 124: still running when the time was up, as it should be.
if [ $status -ne 124 ]; then
  echo "the program ended with $status under Wayland:"
  cat "$runtime/program.log"
  exit 1
fi
echo "ran under Wayland"
