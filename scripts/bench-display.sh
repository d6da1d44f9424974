# Sourced by the window benchmarks (guibench.sh, openbench.sh): a virtual display of their own
# with a window manager, the test environment the suites use, and a scratch folder for the
# desktop's recent files (GTK rewrites that list after every file dialog, and a list grown by
# earlier runs would be measured with the window). Everything started goes on exit, the editor
# too when its process id is in $editor_pid. Beside it, what both drive the editor with.
# Usage: . scripts/bench-display.sh; bench_display :147
bench_display() {
    data=$(mktemp -d)
    export DISPLAY="$1" GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 \
        XDG_DATA_HOME="$data"
    Xvfb "$1" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    editor_pid=""
    wm=""
    trap bench_display_cleanup EXIT INT TERM
    local i=0
    until xdpyinfo >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -gt 100 ] && { echo "no display $1" >&2; exit 1; }
        sleep 0.1
    done
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
}

bench_display_cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$data"
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }

# The editor $editor started in the folder $scenes, its main window in $main, activated.
start_editor() {
    (cd "$scenes" && exec "$editor" >/dev/null 2>&1) &
    editor_pid=$!
    main=""
    while [ -z "$main" ]; do
        main=$(timeout 60 xdotool search --sync --onlyvisible --name "ZORVShape Surface Editor" 2>/dev/null | head -1)
    done
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
}
stop_editor() {
    kill "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=""
}

# The application menu's item with mnemonic $1, its dialog (title $2) found, the name $3
# typed (in a save dialog over the name it offers: $4 = ctrl+a); the dialog's window is left
# in $dialog for Return.
ask() {
    dialog=""
    for attempt in 1 2 3 4; do
        xdotool windowactivate --sync "$main" windowfocus --sync "$main" key alt+a sleep 0.3 key "$1" || true
        dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "$2" | head -1) && break
        xdotool key Escape Escape || true
    done
    [ -n "$dialog" ] || { echo "the dialog \"$2\" did not appear" >&2; exit 1; }
    # shellcheck disable=SC2086
    xdotool windowfocus --sync "$dialog" ${4:+key $4} type --delay 10 "$3"
    sleep 0.5  # the name field's completion settles before Return
}
