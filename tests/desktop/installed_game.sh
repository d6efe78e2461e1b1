#!/usr/bin/env bash
# Installs the build into a scratch prefix, starts the installed zorvane on a
# virtual display from a folder that has nothing to do with it, and checks
# that it found its data and draws the arena (the green floor grid).
# Usage: installed_game.sh BUILD_FOLDER SCRATCH_FOLDER
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/elsewhere" "$scratch/config"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

cat > "$scratch/play.sh" <<SCRIPT
set -eu
cd "$scratch/elsewhere"
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" "$scratch/prefix/bin/zorvane" --windowed --size 640x480 2>"$scratch/stderr" &
pid=\$!
xdotool search --sync --onlyvisible --classname zorvane >/dev/null
sleep 2
xwd -root -silent > "$scratch/screen.xwd"
kill \$pid
wait \$pid || true
SCRIPT
timeout 120 xvfb-run -a -s "-screen 0 800x600x24" bash "$scratch/play.sh"

if grep -q "cannot\|no data folder" "$scratch/stderr"; then
  echo "the installed game did not find its data:" >&2
  cat "$scratch/stderr" >&2
  exit 1
fi
python3 - "$scratch/screen.xwd" <<'CHECK'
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
sys.exit(0 if green > 640 * 480 // 100 else "the installed game drew no floor grid")
CHECK
