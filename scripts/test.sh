#!/bin/sh
# Builds Pfortwerk with its tests and runs every test headless.
# With PFORTWERK_SANITIZE=ON the build uses AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh test
sanitize=${PFORTWERK_SANITIZE:-OFF}
build=build/test
[ "$sanitize" = ON ] && build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPFORTWERK_BUILD_TESTS=ON \
  -DPFORTWERK_BUILD_BENCH=ON -DPFORTWERK_SANITIZE="$sanitize"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
