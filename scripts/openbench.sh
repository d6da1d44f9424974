#!/bin/sh
# The window's Open of a large document and its object selector, measured from outside as
# scripts/guibench.sh measures (the built editor on a display of its own with openbox, XTest
# input, the canvas's damage events):
#   - Open of a document of N spheres into a fresh editor, and the same Open over a one-sphere
#     document opened first (the case whose first entries match the new document's);
#   - what Python's xml.etree takes to parse the same file, in the same run;
#   - the object selector's list dropped down at the largest scene document.
# Prints one line per measurement, and with a targets file appends the verdict lines of
# scripts/bench.sh (what, value, bound, where; tab-separated).
# Usage: scripts/openbench.sh <zorvshape> <zorvguibench> <scene dir> [display] [targets] [N]
set -eu
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$3"
scenes=$(cd "$3" && pwd)
display=${4:-:148}
targets=${5:-}
spheres=${6:-64000}
runs=${OPENBENCH_RUNS:-3}
# The bounds: the window answers within 1.2 x the Open into a fresh editor and within 10 x
# Python's parse; the selector's list of the largest scene opens within 300 ms.
over_bound=1.2
python_bound=10
popup_bound=300

. "$(dirname "$0")/bench-display.sh"
bench_display "$display"
gen="$(dirname "$tool")/zorvscenegen"
[ -s "$scenes/spheres-1.xml" ] || "$gen" 1 "$scenes/spheres-1.xml" spheres
[ -s "$scenes/spheres-$spheres.xml" ] || "$gen" "$spheres" "$scenes/spheres-$spheres.xml" spheres
largest=""
for n in 100000 10000 1000; do
    [ -s "$scenes/scene-$n.xml" ] && { largest=$n; break; }
done

# Waits until the main window's title names the document.
wait_opened() {
    i=0
    until xdotool getwindowname "$main" 2>/dev/null | grep -qF "$1"; do
        i=$((i + 1)); [ $i -gt 600 ] && { echo "$1 did not open" >&2; exit 1; }
        sleep 0.1
    done
}

log=$(mktemp)
doc="spheres-$spheres.xml"
for run in $(seq "$runs"); do
    start_editor
    ask o "Open XML ZORV format" "$doc"
    echo "run=$run empty $("$tool" free 600 "$dialog")" | tee -a "$log"
    stop_editor

    start_editor
    ask o "Open XML ZORV format" spheres-1.xml
    xdotool key Return
    wait_opened "spheres-1.xml"
    ask o "Open XML ZORV format" "$doc"
    echo "run=$run over $("$tool" free 600 "$dialog")" | tee -a "$log"
    stop_editor

    python3 -c 'import sys, time, xml.etree.ElementTree as E
t = time.perf_counter(); E.parse(sys.argv[1]); print("run=%s python parse=%.1f" % (sys.argv[2], 1000 * (time.perf_counter() - t)))' \
        "$scenes/$doc" "$run" | tee -a "$log"
done
empty=$(grep ' empty ' "$log" | field after_return | median)
over=$(grep ' over ' "$log" | field after_return | median)
python=$(grep ' python ' "$log" | field parse | median)
echo "medians over $runs runs: empty=$empty over=$over python=$python" \
    "over/empty=$(echo "$over $empty" | awk '{printf "%.2f", $1 / $2}')" \
    "over/python=$(echo "$over $python" | awk '{printf "%.2f", $1 / $2}')"

popup=""
if [ -n "$largest" ]; then
    start_editor
    ask o "Open XML ZORV format" "scene-$largest.xml"
    "$tool" free 600 "$dialog" >/dev/null
    # The selector's button: at x = 940 of the window, in the toolbar row above the canvas.
    # A list not shown within a minute is not waited for again (the window is still busy).
    for run in $(seq "$runs"); do
        line=$("$tool" popup 940 -22 60) || true
        echo "N=$largest run=$run $line" | tee -a "$log"
        case $line in *drawn=-1*|*shown=-1*) break ;; esac
    done
    stop_editor
    popup=$(grep ' popup ' "$log" | field drawn | median)
    # Not drawn within the minute waited: the minute.
    popup=$(echo "$popup" | awk '{print ($1 < 0) ? 60000 : $1}')
fi
rm -f "$log"

if [ -n "$targets" ]; then
    printf 'Open over another / into a fresh editor (window)\t%s\t%s\t%s spheres, medians of %s\n' \
        "$(echo "$over $empty" | awk '{printf "%.3f", ($1 < 0 || $2 <= 0) ? 1e9 : $1 / $2}')" \
        "$over_bound" "$spheres" "$runs" >>"$targets"
    printf 'Open over another / Python xml.etree parse\t%s\t%s\t%s spheres, %s / %s ms\n' \
        "$(echo "$over $python" | awk '{printf "%.3f", ($1 < 0 || $2 <= 0) ? 1e9 : $1 / $2}')" \
        "$python_bound" "$spheres" "$over" "$python" >>"$targets"
    [ -n "$popup" ] && printf 'Selector list dropped down (window), ms\t%s\t%s\tN = %s\n' \
        "$popup" "$popup_bound" "$largest" >>"$targets"
fi
exit 0
