#!/bin/sh
# The editor measured in its real window: the built binary on a virtual display of its own
# with a window manager, driven by XTest input, each picture change taken from the canvas's
# damage events (bench/GuiBench.cpp). Prints one line per measurement; the medians of the
# runs are in the last lines.
# Usage: scripts/guibench.sh <zorvshape> <zorvguibench> <scene dir> [display] [runs] [sizes]
#   e.g. scripts/guibench.sh build-bench/zorvshape build-bench/bench/zorvguibench bench/scenes
#        :147 3 "1000 10000"
set -eu
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$3"
scenes=$(cd "$3" && pwd)
display=${4:-:147}
runs=${5:-3}
sizes=${6:-"1000 10000"}

export DISPLAY="$display" GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
editor_pid=""
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "no display $display" >&2; exit 1; }
    sleep 0.1
done
# The scene documents, made as scripts/bench.sh makes them when missing.
for n in $sizes; do
    if [ ! -s "$scenes/scene-$n.xml" ]; then
        echo "generating $n objects"
        "$(dirname "$tool")/zorvscenegen" "$n" "$scenes/scene-$n.xml"
    fi
done

openbox >/dev/null 2>&1 &
wm=$!
sleep 1

median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }

for n in $sizes; do
    log=$(mktemp)
    for run in $(seq "$runs"); do
        (cd "$scenes" && exec "$editor" >/dev/null 2>&1) &
        editor_pid=$!
        main=""
        while [ -z "$main" ]; do
            main=$(timeout 60 xdotool search --sync --onlyvisible --name "ZORVShape Surface Editor" 2>/dev/null | head -1)
        done
        xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
        # Open the scene: the application menu's Open, the name typed into the dialog.
        dialog=""
        for attempt in 1 2 3 4; do
            xdotool windowactivate --sync "$main" windowfocus --sync "$main" key alt+a sleep 0.3 key o || true
            dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "Open XML ZORV format" | head -1) && break
            xdotool key Escape Escape || true
        done
        [ -n "$dialog" ] || { echo "the Open dialog did not appear" >&2; exit 1; }
        xdotool windowfocus --sync "$dialog" type --delay 10 "scene-$n.xml"
        sleep 0.5  # the name field's completion settles before Return
        echo "N=$n run=$run open $("$tool" free 600)" | tee -a "$log"
        sleep 1
        echo "N=$n run=$run $("$tool" expose 20)" | tee -a "$log"
        # Drags from the middle and from a few other points until one moves something.
        for start in "-512 -384" "300 300" "-300 300" "300 -300"; do
            # shellcheck disable=SC2086
            if out=$("$tool" drag $start 200 40 10); then
                echo "N=$n run=$run $out" | tee -a "$log"
                break
            fi
        done
        kill "$editor_pid" 2>/dev/null || true
        wait "$editor_pid" 2>/dev/null || true
        editor_pid=""
    done
    echo "N=$n medians over $runs runs:" \
        "open_free=$(grep ' open ' "$log" | field after_return | median)" \
        "expose=$(grep ' expose ' "$log" | field median | median)" \
        "drag_between_median=$(grep ' drag ' "$log" | field between_median | median)" \
        "drag_between_max=$(grep ' drag ' "$log" | field between_max | median)" \
        "drag_behind_at_stop=$(grep ' drag ' "$log" | field behind_at_stop | median)"
    rm -f "$log"
done
