#!/bin/sh
# Builds Pfortwerk with its tests and runs every test headless.
# With PFORTWERK_SANITIZE=ON the build uses AddressSanitizer and UndefinedBehaviorSanitizer; with
# PFORTWERK_WERROR=ON every compiler warning is an error.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh test
sanitize=${PFORTWERK_SANITIZE:-OFF}
build=build/test
if [ "$sanitize" = ON ]; then
  build=build/sanitize
  # Any report fails the test that made it: UBSan is built not to recover, ASan stops at its first
  # error and LeakSanitizer's report at exit sets the exit status. Exported before the build, which
  # runs the test programs to list their tests. Options already set by the caller win.
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPFORTWERK_BUILD_TESTS=ON \
  -DPFORTWERK_BUILD_BENCH=ON -DPFORTWERK_SANITIZE="$sanitize" \
  -DPFORTWERK_WERROR="${PFORTWERK_WERROR:-OFF}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
