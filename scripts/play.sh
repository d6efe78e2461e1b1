#!/usr/bin/env bash
# Installs what is missing, builds Zorvane and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release/bin
if [ -x ./zorvane ]; then
  exec ./zorvane "$@"
fi
# Until the windowed game exists, play a demo match headless.
exec ./zorvane-sim ../../../tests/scenarios/demo.sim
