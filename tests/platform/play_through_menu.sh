#!/usr/bin/env bash
# Runs a program on a virtual display and plays it with held keys: start a
# match from the menu, fly and fire as pilot 1 and pilot 2, open the menu
# again with Escape, walk down to "Exit" and choose it. The program must
# still be running before "Exit" and end with status 0 after it.
# Usage: play_through_menu.sh PROGRAM (from the folder that holds 3dModels)
set -euo pipefail
program=$1
# Without a display, run again on a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

hold() {  # hold KEY SECONDS
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

main() {
  # Not the player's first start: no controls screen over the menu.
  mkdir -p "${XDG_CONFIG_HOME:-$HOME/.config}/zorvane"
  touch "${XDG_CONFIG_HOME:-$HOME/.config}/zorvane/settings.toml"
  "./$program" &
  local pid=$!
  xdotool search --sync --onlyvisible --classname "$program" >/dev/null
  sleep 0.5
  hold Return 0.15                   # "DeathMach(Human Vs Human)" is selected at start
  sleep 0.3
  xdotool keydown w keydown u keydown Up keydown Left
  sleep 1.5
  xdotool keyup w keyup u keyup Up keyup Left
  kill -0 "$pid"                     # still running
  # Escape opens the menu; Down walks to "Exit" and stops there; Return
  # chooses it. A slow frame can miss a short press, so try a few times.
  for _ in 1 2 3 4; do
    hold Escape 0.25
    sleep 0.5
    hold Down 1.0
    hold Return 0.2
    for _ in $(seq 30); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || break
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$program did not exit through the menu" >&2
    kill "$pid"
    return 1
  fi
  local status=0
  wait "$pid" || status=$?
  echo "$program exited with status $status"
  return "$status"
}

main
