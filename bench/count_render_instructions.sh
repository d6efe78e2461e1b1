#!/usr/bin/env bash
# Builds bench_render and counts, under valgrind's callgrind, the instructions
# each pass of a frame takes (millions, the least of three frames) at the
# given size (1920x1080 unless given), on a virtual display. The counts do
# not depend on the machine's load, so two builds compare on a busy machine;
# they weigh memory-bound work (clears, the swap's copy) far below its time,
# and the driver compiles its shaders for the processor valgrind presents,
# so they say where instructions go, and frame times stay the measure.
set -euo pipefail
size=${1:-1920x1080}
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target bench_render >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd build/release/bin
xvfb-run -a -s "-screen 0 ${size}x24" valgrind --tool=callgrind --instr-atstart=no \
  --callgrind-out-file="$out/counts" ./bench_render --count-instructions "$size" >/dev/null 2>"$out/log" ||
  { cat "$out/log" >&2; exit 1; }
python3 - "$out" "$size" <<'PY'
import glob, sys
least = {}
for path in glob.glob(sys.argv[1] + "/counts.*"):
    name = count = None
    for line in open(path, errors="replace"):
        if line.startswith("desc: Trigger: Client Request: "):
            name = line.split("Client Request: ", 1)[1].strip()
        elif line.startswith(("totals:", "summary:")):
            count = int(line.split()[1])
    if name and count is not None:
        least[name] = min(least.get(name, count), count)
order = ["set-up", "floor", "solid meshes", "blended and planes", "sprites", "hud", "the rest"]
passes = [p for p in order if p in least] + sorted(p for p in least if p not in order)
print(sys.argv[2] + " instructions per frame (millions):",
      ", ".join("%s %.1f" % (p, least[p] / 1e6) for p in passes) + ", in all %.1f" % (sum(least.values()) / 1e6))
PY
