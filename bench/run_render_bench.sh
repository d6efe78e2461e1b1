#!/usr/bin/env bash
# Builds and runs the render benchmark (1280 x 720, 1920 x 1080, then
# 3840 x 2160) on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target bench_render >/dev/null
cd build/release/bin
xvfb-run -a -s "-screen 0 3840x2160x24" ./bench_render 2>/dev/null
