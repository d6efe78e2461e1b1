#!/usr/bin/env bash
# The real program's loop on a virtual display for ten minutes (or SECONDS)
# with every ship bot-driven: no crash, no GL error, memory flat after the
# first minute.  usage: scripts/xvfb-soak.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target xvfb_soak zorvane_assets >/dev/null
cd build/release/bin
xvfb-run -a -s "-screen 0 1280x720x24" ./xvfb_soak "${1:-600}"
