#!/usr/bin/env bash
# Unpacks the package pack.sh made into a scratch root, as dpkg would lay it
# out, and starts each of its programs as its desktop entry names it
# (arena_drawn.sh): the unpacked programs find their data from /usr/games.
# Usage: package_game.sh PACKAGE_FOLDER
set -euo pipefail
scratch=$1
root=$scratch/unpacked
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$(ls "$scratch"/*.deb)" "$root"
exec "$(dirname "$0")/arena_drawn.sh" "$root/usr" "$scratch/play"
