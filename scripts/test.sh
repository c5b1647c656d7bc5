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
  export LSAN_OPTIONS="suppressions='$(pwd)/scripts/lsan.supp'${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPFORTWERK_BUILD_TESTS=ON \
  -DPFORTWERK_BUILD_BENCH=ON -DPFORTWERK_SANITIZE="$sanitize" \
  -DPFORTWERK_WERROR="${PFORTWERK_WERROR:-OFF}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?

# ctest names a skipped test, not why. The reason is in its output in ctest's log: a GoogleTest
# skip prints it below "...: Skipped", a tool check on a "SKIPPED: " line.
log="$build/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
  awk '
    /^[0-9]+\/[0-9]+ Test: / {
      name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); sub(/  # GetParam\(\).*$/, "", name)
      reason = ""; inSkip = 0; next
    }
    inSkip && (/^\[  SKIPPED \]/ || /^Google Test trace:$/ || /^<end of output>$/) { inSkip = 0 }
    inSkip { reason = reason (reason == "" ? "" : " ") $0; next }
    /: Skipped$/ { inSkip = 1; next }
    /^SKIPPED: / { reason = substr($0, 10); next }
    /^Skip regular expression found in output/ {
      if (!count++) print "\nSkipped tests and why:"
      print "  " name ": " (reason == "" ? "(no reason given)" : reason)
    }' "$log"
fi
exit "$status"
