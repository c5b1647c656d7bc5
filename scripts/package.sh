#!/bin/sh
# Builds the Debian package of Pfortwerk in build/package, without the tests.
# Extra arguments go to the configure step, e.g. -DPFORTWERK_DEB_MAINTAINER="Name <address>".
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPFORTWERK_BUILD_TESTS=OFF "$@"
cmake --build build/package
cd build/package
cpack -G DEB
