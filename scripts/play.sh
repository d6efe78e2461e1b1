#!/usr/bin/env bash
# Installs what is missing, builds Zorvane and starts the game (the full
# build; pass --duel for the two-ship duel, then any of the game's options).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release/bin
# Any further options go to the program (see ./zorvane --help).
if [ "${1:-}" = "--duel" ]; then
  shift
  exec ./zorvane-duel "$@"
fi
exec ./zorvane "$@"
