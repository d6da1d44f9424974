#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and passes on its exit status.
#
# Each test suite runs on its own server, so that suites can run side by side: none sees
# another's windows, pointer, keyboard focus or window manager. The server chooses a free
# display number itself and writes it when it is ready (-displayfd), so two suites starting
# at the same moment cannot take the same number, as they can with `xvfb-run -a`.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [argument ...]" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorv-display.XXXXXX")
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$scratch/ready"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$scratch/ready" \
    >"$scratch/server.log" 2>&1 &
server=$!
number=
read -r number <"$scratch/ready" || true
if [ -z "$number" ]; then
    echo "$0: the virtual display did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
fi

# Not exec: the server is ended when the command ends, whatever way it ends.
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
