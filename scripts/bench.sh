#!/bin/sh
# Runs the benchmarks: generates the scene documents (N = 100 ... 100000) into bench/scenes/
# when missing, then prints every operation beside its limit, the peak memory of opening the
# largest document, the memory kept per click, the start-up time, the window's Open of a
# large document (scripts/openbench.sh) and the editor's threads and memory (empty, and after
# a large scene closed), and ends with one line per target: met or not met,
# the measured ratio (or time) and its bound. The bounds are the benchmark's (kOperations and
# kBounds in bench/ZorvBench.cpp). Called by `make bench` under a virtual display.
# Usage: scripts/bench.sh <build-dir> [zorvbench flags, e.g. --max-n=10000]
set -eu
build=${1:?usage: scripts/bench.sh <build-dir> [zorvbench flags]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
scenes="$root/bench/scenes"
mkdir -p "$scenes"
targets=$(mktemp)
trap 'rm -f "$targets"' EXIT

for n in 100 1000 10000 100000; do
    if [ ! -s "$scenes/scene-$n.xml" ]; then
        echo "generating $n objects"
        "$build/bench/zorvscenegen" "$n" "$scenes/scene-$n.xml"
    fi
done

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

"$build/bench/zorvbench" --scenes="$scenes" --targets="$targets" "$@"

echo
"$build/bench/zorvbench" --memory="$scenes/scene-100000.xml" --targets="$targets"

echo
"$build/bench/zorvbench" --pick-memory=10000 --targets="$targets"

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
    bound=$("$build/bench/zorvbench" --bound=startup-ms)
    if [ -n "$shown" ]; then
        ms=$(( (shown - start) / 1000000 ))
        echo
        echo "start-up to the main window: $ms ms (target $bound)"
    else
        ms=10000
        echo "start-up: the main window did not appear within 10 s"
    fi
    printf 'Start-up to the main window, ms\t%s\t%s\tsplash included\n' "$ms" "$bound" >>"$targets"
fi

# The window's Open of a large document over another one and into a fresh editor, against
# Python's parse of the same file, and the object selector's list dropped down at the largest
# scene: the real editor on a display of its own with a window manager (scripts/openbench.sh).
cmake --build "$build" --target zorvshape zorvguibench >/dev/null 2>&1 || true
if [ -x "$build/zorvshape" ] && [ -x "$build/bench/zorvguibench" ] && command -v openbox >/dev/null 2>&1 &&
    command -v xdotool >/dev/null 2>&1; then
    echo
    "$root/scripts/openbench.sh" "$build/zorvshape" "$build/bench/zorvguibench" "$scenes" \
        "${GUIBENCH_DISPLAY:-:149}" "$targets" || echo "the window's Open was not measured"
fi

# Threads and memory of the editor (/proc/PID/status): with an empty scene after start-up
# on every processor and on one (the desktop suite's Resources test), and once a 10,000-object
# scene was drawn and its window closed (New window, the old one closed).
cmake --build "$build" --target desktop_tests >/dev/null 2>&1 || true
if [ -x "$build/tests/desktop_tests" ]; then
    line=$("$build/tests/desktop_tests" --gtest_filter='Resources.*' 2>/dev/null | grep '^resources:' || true)
    figure() { echo "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
    if [ -n "$line" ]; then
        echo
        echo "$line"
        pinned=$(figure pinned_rss_kb)
        printf 'Empty scene, threads on %s processors\t%s\t%s\tone processor: 4\n' "$(nproc)" \
            "$(figure empty_threads)" "$("$build/bench/zorvbench" --bound=threads)" >>"$targets"
        printf 'Empty scene, memory / on one processor\t%s\t%s\t%s kB against %s kB\n' \
            "$(echo "$(figure empty_rss_kb) $pinned" | awk '{printf "%.3f", $1 / $2}')" \
            "$("$build/bench/zorvbench" --bound=rss)" "$(figure empty_rss_kb)" "$pinned" >>"$targets"
        printf '10,000 objects drawn and closed, threads\t%s\t%s\twhile drawn: %s\n' \
            "$(figure closed_threads)" "$("$build/bench/zorvbench" --bound=threads)" \
            "$(figure large_threads)" >>"$targets"
        printf '10,000 objects drawn and closed, memory / empty on one\t%s\t%s\t%s kB, %s ms after the close\n' \
            "$(echo "$(figure closed_rss_kb) $pinned" | awk '{printf "%.3f", $1 / $2}')" \
            "$("$build/bench/zorvbench" --bound=rss)" "$(figure closed_rss_kb)" \
            "$(figure closed_after_ms)" >>"$targets"
    else
        echo "threads and memory: the desktop suite's Resources test gave no figures"
    fi
fi

echo
echo "Targets:"
awk -F '\t' '{
    verdict = ($2 + 0 <= $3 + 0) ? "met    " : "NOT MET"
    printf "  %s  %-52s %10.3f  bound %-6s %s\n", verdict, $1, $2, $3, $4
}' "$targets"
