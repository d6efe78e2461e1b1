#!/usr/bin/env bash
# Starts the program of each desktop entry installed under PREFIX on a
# virtual display, from a folder that has nothing to do with it, and checks
# that its window has the class the entry names (StartupWMClass), that it
# found its data and that it draws the arena (the green floor grid).
# Usage: arena_drawn.sh PREFIX SCRATCH_FOLDER
#   PREFIX holds games/PROGRAM and share/applications/*.desktop.
set -euo pipefail
prefix=$1 scratch=$2
entries=("$prefix"/share/applications/org.zorvane.*.desktop)
[ -e "${entries[0]}" ] || { echo "no desktop entries under $prefix/share/applications" >&2; exit 1; }

for entry in "${entries[@]}"; do
  program=$(sed -n 's/^Exec=//p' "$entry")
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  echo "== $(basename "$entry"): $program, window class '$class'"
  [ -n "$class" ] || { echo "$entry names no StartupWMClass" >&2; exit 1; }
  run=$scratch/$program
  rm -rf "$run"
  # Not the player's first start: no controls screen over the arena.
  mkdir -p "$run/elsewhere" "$run/config/zorvane"
  touch "$run/config/zorvane/settings.toml"

  cat > "$run/play.sh" <<SCRIPT
set -u
cd "$run/elsewhere"
XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" "$prefix/games/$program" --windowed --size 640x480 2>"$run/stderr" &
pid=\$!
status=0
if timeout 60 xdotool search --sync --onlyvisible --class '^$class\$' >/dev/null; then
  sleep 2
  xwd -root -silent > "$run/screen.xwd"
else
  status=1
fi
kill \$pid
wait \$pid
exit \$status
SCRIPT
  if ! timeout 120 xvfb-run -a -s "-screen 0 800x600x24" bash "$run/play.sh"; then
    echo "no window of class '$class' from $prefix/games/$program; its messages:" >&2
    cat "$run/stderr" >&2
    exit 1
  fi

  if grep -q "cannot\|no data folder" "$run/stderr"; then
    echo "$program did not find its data:" >&2
    cat "$run/stderr" >&2
    exit 1
  fi
  python3 - "$run/screen.xwd" <<'CHECK'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height, byte_order, bpp, line = h[0], h[4], h[5], h[7], h[11], h[12]
masks, ncolors = h[14:17], h[19]
pixels = data[header_size + 12 * ncolors:]
assert bpp in (24, 32), f"unexpected {bpp} bits a pixel"
step = bpp // 8
def channel(v, mask):
    return (v & mask) >> ((mask & -mask).bit_length() - 1)
green = 0
for y in range(height):
    row = pixels[y * line: y * line + step * width]
    for x in range(0, len(row), step):
        v = int.from_bytes(row[x:x + step], "little" if byte_order == 0 else "big")
        r, g, b = (channel(v, m) for m in masks)
        green += g > 90 and g > 2 * r and g > 2 * b
print(f"{green} green pixels on the screen")
sys.exit(0 if green > 640 * 480 // 100 else "the game drew no floor grid")
CHECK
done
