#!/usr/bin/env bash
# Rewrites every tests/golden/*.expected from the release build's
# zorvane-sim (built here first). Review the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake --preset release >/dev/null
cmake --build --preset release --target zorvane-sim
cd build/release/bin
for script in "$root"/tests/golden/*.sim; do
  python3 -B "$root/tests/golden/run_golden.py" ./zorvane-sim "$script" --update
done
