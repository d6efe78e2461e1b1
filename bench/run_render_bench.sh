#!/usr/bin/env bash
# Builds and runs the render benchmark at 1280 x 720 and 1920 x 1080 on a
# virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target bench_render >/dev/null
cd build/release/bin
for size in "1280 720" "1920 1080"; do
  xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_render $size 2>/dev/null
done
