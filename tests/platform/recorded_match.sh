#!/usr/bin/env bash
# Plays a bot match in the real program on a virtual display for SECONDS
# (pilot 1 flying and firing, the menu opened and closed once), leaves
# through the menu, and checks that the recording the program made replays
# exactly: the last dump of zorvane-sim on it, and the state at the end of
# watching it in the program (four times as fast), are byte for byte the
# state the program wrote when it ended (Space pausing the viewer on the
# way). Watching the recording cut short stops at the line cut, named in a
# message.
# Usage: recorded_match.sh PROGRAM SCRATCH_FOLDER [SECONDS]
# (from the folder that holds 3dModels and the programs).
set -euo pipefail
program=$1 scratch=$2 seconds=${3:-20}
# Without a display, run again on a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
rm -rf "$scratch"
mkdir -p "$scratch/data" "$scratch/config/zorvane"
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
# Not the player's first start: no controls screen over the menu.
touch "$scratch/config/zorvane/settings.toml"

hold() {  # hold KEY SECONDS
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

ends_within() {  # ends_within PID SECONDS: true once the process has ended
  local tenths
  for tenths in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

leave_through_menu() {  # Escape, Down to "Exit", Return; a slow frame can miss a press
  for _ in 1 2 3 4; do
    hold Escape 0.12
    sleep 0.5
    hold Down 1.0
    hold Return 0.2
    ! ends_within "$1" 3 || return 0
  done
  return 1
}

title_shows() {  # title_shows TITLE SECONDS: true once a window's title holds TITLE
  local searching
  xdotool search --sync --name "$1" >/dev/null &
  searching=$!
  ends_within "$searching" "$2" && return 0
  kill "$searching"
  echo "no window title came to \"$1\"" >&2
  return 1
}

watch() {  # watch RECORDING TITLE [OPTION ...]: paused a while, then four times as fast until TITLE shows; Escape
  local recording=$1 title=$2 pid
  shift 2
  "./$program" --replay "$recording" --windowed --size 1024x576 "$@" 2>"$scratch/watch.err" &
  pid=$!
  xdotool search --sync --onlyvisible --classname "$program" >/dev/null
  hold space 0.1
  title_shows "replay paused" 10 && sleep 0.5 || { kill "$pid"; exit 1; }
  hold space 0.1
  # Four times as fast for a while, back five seconds twice, back to the
  # start, and four times as fast to the end: the state at the end is the
  # same as without the seeks.
  xdotool keydown Right
  sleep 2
  xdotool keyup Right
  hold Left 0.05
  sleep 0.3
  hold Left 0.05
  sleep 0.3
  hold Home 0.05
  xdotool keydown Right
  title_shows "$title" $((seconds + 30)) || { kill "$pid"; exit 1; }
  xdotool keyup Right
  hold Escape 0.1
  ends_within "$pid" 10 || { kill "$pid"; echo "Escape did not leave the replay" >&2; exit 1; }
  wait "$pid"
}

"./$program" --windowed --size 1024x576 --dump-at-exit "$scratch/live.json" 2>"$scratch/live.err" &
pid=$!
xdotool search --sync --onlyvisible --classname "$program" >/dev/null
sleep 0.5
# The highlight starts on "DeathMach(Human Vs Human)"; one step down or two
# is a match against the bot.
hold Down 0.15
sleep 0.3
hold Return 0.15
end=$((SECONDS + seconds))
round=0
while [ $SECONDS -lt "$end" ]; do
  case $((round % 4)) in
    0) xdotool keydown w keydown u; sleep 1.5; xdotool keyup u; sleep 0.5; xdotool keyup w ;;
    1) xdotool keydown a keydown u; sleep 0.7; xdotool keyup a keyup u ;;
    2) xdotool keydown s keydown d; sleep 0.6; xdotool keyup s keyup d; hold F5 0.1 ;;
    3) hold Escape 0.12; sleep 0.8; hold Escape 0.12; sleep 0.3 ;;  # the menu, and back to the match
  esac
  round=$((round + 1))
done
if ! leave_through_menu "$pid"; then
  echo "$program did not exit through the menu" >&2
  kill "$pid"
  exit 1
fi
wait "$pid" || { echo "$program ended with status $?" >&2; cat "$scratch/live.err" >&2; exit 1; }

recordings=("$scratch"/data/zorvane/replays/*.sim)
[ ${#recordings[@]} -eq 1 ] || { echo "expected one recording, found: ${recordings[*]}" >&2; exit 1; }
recording=${recordings[0]}
echo "$program: $(grep -c '^ticks' "$recording") runs of ticks recorded"

./zorvane-sim "$recording" > "$scratch/replayed.json"
tail -n 1 "$scratch/replayed.json" > "$scratch/replayed_last.json"
if ! cmp "$scratch/live.json" "$scratch/replayed_last.json"; then
  echo "zorvane-sim's last dump of the recording differs from the program's state at its end" >&2
  exit 1
fi

watch "$recording" "replay ended" --dump-at-exit "$scratch/watched.json"
if ! cmp "$scratch/live.json" "$scratch/watched.json"; then
  echo "the state at the end of watching the recording differs from the program's" >&2
  exit 1
fi

# The recording cut short in the middle of a line, as a killed program's
# file may be: the viewer plays up to it, names the line and stops there.
lines=$(wc -l < "$recording")
{ head -n $((lines / 3)) "$recording"; printf 'frame 0.01'; } > "$scratch/cut.sim"
watch "$scratch/cut.sim" "replay stopped at line $((lines / 3 + 1))"
grep -q "cut.sim: line $((lines / 3 + 1)): the line is cut short" "$scratch/watch.err" || {
  echo "the viewer did not name the line cut short:" >&2
  cat "$scratch/watch.err" >&2
  exit 1
}
echo "$program: the recording replays to the program's own state, in the runner and in the window"
