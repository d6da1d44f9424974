#!/usr/bin/env bash
# One GUI session of the program under valgrind's leak checker on a virtual display: start,
# create a sphere and a NURBS surface from the menus, click, drag, copy, paste, undo, close
# the window. Fails when valgrind reports a definite leak whose stack passes through the
# program's own sources (the toolkit's and the driver's own leaks are listed, not counted).
#   scripts/valgrind-session.sh [build-dir]     (run under xvfb-run, or with DISPLAY set)
set -euo pipefail
build=${1:-build}
log=${VALGRIND_LOG:-$build/valgrind-session.log}
export GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1

valgrind --leak-check=full --show-leak-kinds=definite --num-callers=40 \
  --log-file="$log" "$build/zorvshape" &
pid=$!

# The main window shows after the splash (slow under valgrind).
win=""
for _ in $(seq 1 240); do
  win=$(xdotool search --name "ZORVShape Surface Editor" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 1
done
if [ -z "$win" ]; then
  echo "no main window appeared" >&2
  kill "$pid"
  exit 1
fi
sleep 5
act() { xdotool "$@"; sleep 3; }
act windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
act key --window "$win" alt+s s                     # Surface > Sphere
act mousemove "$cx" "$cy" click 1                   # pick it
act mousemove "$cx" "$cy" mousedown 1 mousemove $((cx + 60)) $((cy + 40)) mouseup 1
act key --window "$win" ctrl+c
act mousemove $((cx - 100)) $((cy - 80)) key --window "$win" ctrl+v
act key --window "$win" alt+s n                     # Surface > NURBS
for i in 0 1 2 3 4 5 6 7 8; do
  act mousemove $((cx - 150 + 30 * i)) $((cy + 100)) click 3
done
act key --window "$win" alt+e u                     # Edit > Undo
act key --window "$win" ctrl+w                      # Application > Close
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after its window closed" >&2
  kill "$pid"
  exit 1
fi
wait "$pid" || true

grep -E "definitely lost:|indirectly lost:|possibly lost:|still reachable:" "$log" || true
# A definite leak is the program's own when the allocation was made by its code: the first
# frame above the allocator (and the C++ library it may go through) is one of its sources.
# Leaks made inside the toolkit or the driver, even when called from the program, are not.
names=$(find sources -name '*.cpp' -printf '%f\n' | sed 's/\./\\./g' | paste -sd'|')
own=$(awk -v names="$names" '
  /definitely lost in loss record/ {rec = $0; state = 1; next}
  state == 1 && /(at|by) 0x/ {
    if ($0 ~ /(malloc|calloc|realloc|operator new|libstdc\+\+|vgpreload)/) next
    if ($0 ~ ("\\((" names "):[0-9]+\\)")) print rec
    state = 0
  }' "$log")
if [ -n "$own" ]; then
  echo "definite leaks through the program's own code:" >&2
  echo "$own" >&2
  exit 1
fi
echo "no definite leak of the program's own (log: $log)"
