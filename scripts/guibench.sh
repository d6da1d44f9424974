#!/bin/sh
# The editor measured in its real window: the built binary on a virtual display of its own
# with a window manager, driven by XTest input, each picture change taken from the canvas's
# damage events (bench/GuiBench.cpp). Prints one line per measurement; the medians of the
# runs are in the last lines, followed by what the window's Open and Save As cannot be faster
# than, measured in the same run by zorvbench (beside zorvguibench): reading and parsing the
# document plus one full frame, and writing it. GUIBENCH_LIMITS=0 leaves those out (for a
# second editor measured at the same time on another display).
# Usage: scripts/guibench.sh <zorvshape> <zorvguibench> <scene dir> [display] [runs] [sizes]
#   e.g. scripts/guibench.sh build-bench/zorvshape build-bench/bench/zorvguibench bench/scenes
#        :147 3 "1000 10000 100000"
set -eu
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$3"
scenes=$(cd "$3" && pwd)
display=${4:-:147}
runs=${5:-3}
sizes=${6:-"1000 10000 100000"}

. "$(dirname "$0")/bench-display.sh"
bench_display "$display"
# The scene documents, made as scripts/bench.sh makes them when missing.
for n in $sizes; do
    if [ ! -s "$scenes/scene-$n.xml" ]; then
        echo "generating $n objects"
        "$(dirname "$tool")/zorvscenegen" "$n" "$scenes/scene-$n.xml"
    fi
done

for n in $sizes; do
    log=$(mktemp)
    for run in $(seq "$runs"); do
        start_editor
        # Open the scene: the application menu's Open, the name typed into the dialog.
        ask o "Open XML ZORV format" "scene-$n.xml"
        echo "N=$n run=$run open $("$tool" free 600 "$dialog")" | tee -a "$log"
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
        # Clicks from the middle of the canvas, selecting what lies there and beside it.
        echo "N=$n run=$run $("$tool" click -512 -384 120 6 || true)" | tee -a "$log"
        # Save As under a new name: the application menu's Save As, the name typed into its
        # dialog, then the same wait as after Open.
        rm -f "$scenes/saved-$n.xml"
        ask v "Save XML ZORV format as" "saved-$n.xml" ctrl+a
        echo "N=$n run=$run saveas $("$tool" free 600 "$dialog")" | tee -a "$log"
        [ -s "$scenes/saved-$n.xml" ] || echo "N=$n run=$run: Save As wrote no saved-$n.xml" >&2
        rm -f "$scenes/saved-$n.xml"
        stop_editor
    done
    open_free=$(grep ' open ' "$log" | field after_return | median)
    saveas_free=$(grep ' saveas ' "$log" | field after_return | median)
    saveas_after_dialog=$(grep ' saveas ' "$log" | field after_dialog | median)
    echo "N=$n medians over $runs runs:" \
        "open_free=$open_free" \
        "open_after_dialog=$(grep ' open ' "$log" | field after_dialog | median)" \
        "saveas_free=$saveas_free" \
        "saveas_after_dialog=$saveas_after_dialog" \
        "expose=$(grep ' expose ' "$log" | field median | median)" \
        "drag_between_median=$(grep ' drag ' "$log" | field between_median | median)" \
        "drag_between_max=$(grep ' drag ' "$log" | field between_max | median)" \
        "drag_behind_at_stop=$(grep ' drag ' "$log" | field behind_at_stop | median)" \
        "click_release=$(grep ' click ' "$log" | field release_median | median)" \
        "click_release_max=$(grep ' click ' "$log" | field release_max | median)" \
        "click_press=$(grep ' click ' "$log" | field press_median | median)"
    rm -f "$log"
    if [ "${GUIBENCH_LIMITS:-1}" != 0 ]; then
        # Medians of three: the whole Open from the file, the program's full frame and the
        # single-threaded one, the whole Save.
        json=$(mktemp)
        "$(dirname "$tool")/zorvbench" --scenes="$scenes" --max-n="$n" \
            --benchmark_filter="^(Open/ours|Frame/ours|Frame/limit-single|Save/ours)/$n/" \
            --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
            --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1 || true
        ms() {
            awk -v name="\"$1/$n/real_time_median\"," '$1 == "\"name\":" { here = $2 == name }
                here && $1 == "\"real_time\":" { sub(",", "", $2); printf "%.1f\n", $2; exit }' "$json"
        }
        read_parse=$(ms Open/ours); frame=$(ms Frame/ours); single=$(ms Frame/limit-single)
        write=$(ms Save/ours)
        rm -f "$json"
        # A frame whose pixels differ from the single-threaded frame's has no time; the
        # bound then takes the single-threaded frame.
        echo "N=$n limits (zorvbench, medians of 3): read_parse=$read_parse" \
            "frame=${frame:-none} frame_single=$single write=$write" \
            "open_free/(read_parse+frame)=$(echo "$open_free $read_parse ${frame:-$single}" |
                awk '{printf "%.2f", $1 / ($2 + $3)}')" \
            "saveas_free/write=$(echo "$saveas_free $write" | awk '{printf "%.2f", $1 / $2}')" \
            "saveas_after_dialog/write=$(echo "$saveas_after_dialog $write" |
                awk '{printf "%.2f", $1 / $2}')"
    fi
done
