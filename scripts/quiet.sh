#!/bin/sh
# Runs one build step with its output going to a log file, and prints that log only when the
# step fails, so that `make test` shows the test results rather than compiler progress.
# V=1 in the environment shows the output as it comes.
# Usage: scripts/quiet.sh <log file> <what is being done> <command> [arguments...]
set -u
log=$1
what=$2
shift 2
if [ -n "${V:-}" ]; then
    exec "$@"
fi
mkdir -p "$(dirname "$log")"
printf '%s ... ' "$what"
if "$@" >"$log" 2>&1; then
    echo "done (output in $log)"
else
    status=$?
    echo "FAILED (exit status $status); its output follows:"
    cat "$log"
    exit "$status"
fi
