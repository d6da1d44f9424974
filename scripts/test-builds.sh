#!/bin/sh
# Runs the tests of the plain build and of the sanitizer build at the same time, each under a
# virtual display and with a recent-files folder of its own (the suites of one build share
# theirs and run one after the other, as their windows and keys would meet on one display).
# Most of a GUI test is waiting for the window, so on two processors both take little longer
# than the sanitizer build's alone. Prints the plain build's results, then the sanitizer
# build's; fails when either fails.
# Usage: scripts/test-builds.sh <plain build> <sanitizer build>
set -u
plain=$1
asan=$2
export GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
# Each on a display of its own, searched for from different numbers so that the two never
# pick the same one at the same moment.
run() {
    build=$1
    first=$2
    rm -rf "$build/test-data" && mkdir -p "$build/test-data"
    XDG_DATA_HOME=$(cd "$build/test-data" && pwd) \
        xvfb-run -a -n "$first" -s '-screen 0 1600x1200x24' \
        ctest --test-dir "$build" --output-on-failure >"$build/test-results.log" 2>&1
}
run "$plain" 99 &
plain_pid=$!
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run "$asan" 199 &
asan_pid=$!
wait "$plain_pid"
plain_status=$?
wait "$asan_pid"
asan_status=$?
echo "== tests of $plain"
cat "$plain/test-results.log"
echo "== tests of $asan"
cat "$asan/test-results.log"
[ "$plain_status" = 0 ] && [ "$asan_status" = 0 ]
