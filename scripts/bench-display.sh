# Sourced by the window benchmarks (guibench.sh, openbench.sh): a virtual display of their own
# with a window manager, the test environment the suites use, and a scratch folder for the
# desktop's recent files (GTK rewrites that list after every file dialog, and a list grown by
# earlier runs would be measured with the window). Everything started goes on exit, the editor
# too when its process id is in $editor_pid.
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
