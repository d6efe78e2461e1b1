#!/usr/bin/env bash
# The long soak: two hours of game time in each build (a few minutes of
# real time each).  usage: scripts/soak.sh [GAME_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-7200}
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zorvane-sim
python3 tests/soak/soak.py build/release/bin/zorvane-sim build/release/bin "$seconds"
python3 tests/soak/soak.py build/release/bin/zorvane-sim build/release/bin "$seconds" --duel
