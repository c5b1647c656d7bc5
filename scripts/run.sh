#!/bin/sh
# Builds Pfortwerk and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPFORTWERK_BUILD_TESTS=OFF
cmake --build build/release
# Qt would end in an abort and advise reinstalling; what is missing is a desktop to show it on.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Built build/release/app/pfortwerk, but there is no display to show it on (neither" \
    "DISPLAY nor WAYLAND_DISPLAY is set): start it from a desktop session." >&2
  exit 1
fi
exec build/release/app/pfortwerk
