#!/usr/bin/env bash
# Error boxes on a virtual display without a window manager:
# - a handler's box (the duel's match start with only Spy1.3ds there),
#   drawn inside the game window: its text and the failure behind it are on
#   standard error, and SIGTERM ends the program while the box is up;
# - the start-up box (an empty 3dModels folder), SDL's own before the game
#   window shows, where a key press cannot reach it: after SIGKILL of the
#   program, the process that draws the box is gone too.
# Usage: error_box_signals.sh BIN_FOLDER (the folder that holds 3dModels)
set -euo pipefail
bin=$(cd "$1" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to 20 s for the program's window.
await_window() {
  timeout 20 xdotool search --sync --onlyvisible --classname "$1" >/dev/null || fail "no window of $1"
}

# Waits up to 20 s for an error box: a top-level window named "Zorvane"
# (xdotool does not see the box's window, xwininfo does).
await_box() {
  for _ in $(seq 200); do
    xwininfo -root -children | grep -q '^ *0x[0-9a-f]* "Zorvane": ' && return 0
    sleep 0.1
  done
  fail "no error box"
}

children_of() { cat /proc/"$1"/task/*/children 2>/dev/null || true; }

# Waits up to $2 seconds for process $1 to end (a zombie has ended).
ended_within() {
  for _ in $(seq $(($2 * 10))); do
    state=$(cut -d' ' -f3 /proc/"$1"/stat 2>/dev/null || echo gone)
    [ "$state" = gone ] || [ "$state" = Z ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 20 s for the line $2 in the file $1.
await_line() {
  for _ in $(seq 200); do
    grep -q "$2" "$1" && return 0
    sleep 0.1
  done
  fail "no line $2 in $1"
}

# A handler's box, then SIGTERM.
mkdir -p "$work/duel/3dModels"
cp "$bin"/3dModels/{Spy1.3ds,Spy1.jpg,Asteroid1.3ds,Asteroid2.3ds,Rock.jpg} "$work/duel/3dModels/"
cd "$work/duel"
"$bin/zorvane-duel" 2>"$work/duel.err" &
pid=$!
await_window zorvane-duel
sleep 0.5
# "DeathMach(Human Vs Human)" is selected at start; the new ships' types
# cannot be loaded. Held over more than one 100 ms menu poll.
xdotool keydown Return
sleep 0.3
xdotool keyup Return
# The cause comes first, the box right after.
await_line "$work/duel.err" "^zorvane: error in procedure Timer1Timer(Keyboard)$"
grep -q "^zorvane:   caused by: cannot load model 3dModels/Spy[2-5].3ds" "$work/duel.err" || fail "no cause on stderr"
sleep 0.5
kill -TERM "$pid"
ended_within "$pid" 5 || fail "SIGTERM did not end the program while its box was up"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "handler box: text and cause on stderr, SIGTERM ended the program while the box was up"

# The start-up box, then SIGKILL.
mkdir -p "$work/empty/3dModels"
cd "$work/empty"
"$bin/zorvane" 2>"$work/empty.err" &
pid=$!
await_box
grep -q "^zorvane: cannot load model 3dModels/Spy1.3ds" "$work/empty.err" || fail "start-up box text not on stderr"
kids=$(children_of "$pid")
[ -n "$kids" ] || fail "no process draws the box"
kill -KILL "$pid"
wait "$pid" || true
for k in $kids; do ended_within "$k" 2 || fail "box process $k outlived the killed program"; done
echo "start-up box: gone with the killed program"
