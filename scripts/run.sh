#!/bin/sh
# Builds Pfortwerk and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPFORTWERK_BUILD_TESTS=OFF
cmake --build build/release
exec build/release/app/pfortwerk
