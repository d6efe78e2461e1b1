#!/usr/bin/env bash
# Fuzzes the model loader, the arena description reader, the runner's script
# reader, the picture decoder, the network's messages and the host's start
# message with libFuzzer, each for a bounded time
# (default 60 s).
# Crashes and hangs are written to tests/fuzz/corpus/<target>/ so the normal
# tests replay them.  usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
./scripts/install-deps.sh
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DZORVANE_FUZZ=ON -DZORVANE_SANITIZE=ON >/dev/null
targets="mesh_loader arena_description sim_script picture net_handshake start_message"
cmake --build build/fuzz -j "$(nproc)" --target $(printf 'fuzz_%s ' $targets) zorvane_assets
for target in $targets; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/$target/* "$work"/
  [ $target = mesh_loader ] && cp build/fuzz/bin/3dModels/*.3ds "$work"/
  [ $target = picture ] && cp build/fuzz/bin/3dModels/*.jpg build/fuzz/assets/embedded/*.{jpg,bmp} "$work"/
  echo "== $target: ${seconds}s"
  (cd build/fuzz && ZORVANE_DATA=$PWD/bin ./bin/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$PWD/../../tests/fuzz/corpus/$target/" "$work" 2>&1 | grep -E '^#[0-9]+ +DONE|ERROR|SUMMARY|Done' ) || true
  rm -rf "$work"
done
git status --short tests/fuzz/corpus
