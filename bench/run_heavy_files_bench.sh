#!/usr/bin/env bash
# Time and peak memory of the two heavy data files a player can drop into
# 3dModels: a large valid model (ten creations of a ship with it, in the
# runner) and a small JPEG whose header claims 16384 x 16384 pixels (start-up
# to the first drawn frame, on a virtual display).
# usage: bench/run_heavy_files_bench.sh [MODEL_OBJECTS]  (7: about 10 MB, 34: about 52 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
objects=${1:-7}
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target zorvane-sim bench_render zorvane_assets >/dev/null
bin=$PWD/build/release/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/model" "$work/picture"
cp -r "$bin/3dModels" "$work/model/"
python3 bench/large_model.py "$work/big.3ds" "$objects"
for type in 1 2 3 4 5; do cp "$work/big.3ds" "$work/model/3dModels/Spy$type.3ds"; done
echo "a model of $(du -h "$work/big.3ds" | cut -f1) for every ship type; creations of ship 2 in the runner:"
for count in 1 11; do
  { echo dump; for _ in $(seq "$count"); do echo "create ship 2 -4 0 44 3"; done; } >"$work/create$count.sim"
  (cd "$work/model" && /usr/bin/time -f "  start-up and $count of them: %e s, peak %M KiB" \
     "$bin/zorvane-sim" --duel "$work/create$count.sim" >/dev/null)
done

cp -r "$bin/3dModels" "$work/picture/"
python3 - "$work/picture/3dModels/Spy1.jpg" <<'EOF'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
i = 2
while data[i + 1] not in (0xC0, 0xC1, 0xC2):  # walk the segments to the frame header
    i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
data[i + 5:i + 9] = struct.pack(">HH", 16384, 16384)
open(path, "wb").write(data)
EOF
echo "Spy1.jpg claiming 16384 x 16384 pixels, the renderer's start-up:"
(cd "$work/picture" && /usr/bin/time -f "  the whole benchmark: %e s, peak %M KiB" \
   xvfb-run -a -s "-screen 0 1280x720x24" "$bin/bench_render" 1280 720 2>&1 | grep -oE "start-up to first frame.*|^  the whole.*")
