#!/bin/sh
# Runs the benchmarks: generates the scene documents (N = 100 ... 100000) into bench/scenes/
# when missing, then prints every operation beside its limit, the peak memory of opening the
# largest document and the start-up time. Called by `make bench` under a virtual display.
# Usage: scripts/bench.sh <build-dir> [zorvbench flags, e.g. --max-n=10000]
set -eu
build=${1:?usage: scripts/bench.sh <build-dir> [zorvbench flags]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
scenes="$root/bench/scenes"
mkdir -p "$scenes"

for n in 100 1000 10000 100000; do
    if [ ! -s "$scenes/scene-$n.xml" ]; then
        echo "generating $n objects"
        "$build/bench/zorvscenegen" "$n" "$scenes/scene-$n.xml"
    fi
done

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

"$build/bench/zorvbench" --scenes="$scenes" "$@"

echo
"$build/bench/zorvbench" --memory="$scenes/scene-100000.xml"

# Start-up: from launching the program to its main window being shown (the splash stays
# about two seconds before it). The program is built in the same optimised tree.
cmake --build "$build" --target zorvshape >/dev/null 2>&1 || true
if [ -x "$build/zorvshape" ] && command -v xwininfo >/dev/null 2>&1; then
    start=$(date +%s%N)
    "$build/zorvshape" >/dev/null 2>&1 &
    pid=$!
    shown=""
    i=0
    while [ $i -lt 1000 ]; do
        if xwininfo -name "ZORVShape Surface Editor" 2>/dev/null | grep -q IsViewable; then
            shown=$(date +%s%N)
            break
        fi
        sleep 0.01
        i=$((i + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -n "$shown" ]; then
        echo
        echo "start-up to the main window: $(( (shown - start) / 1000000 )) ms (target 2300)"
    else
        echo "start-up: the main window did not appear within 10 s"
    fi
fi
