#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts each installed program
# as its desktop entry names it (arena_drawn.sh).
# Usage: installed_game.sh BUILD_FOLDER SCRATCH_FOLDER
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
exec "$(dirname "$0")/arena_drawn.sh" "$scratch/prefix" "$scratch"
