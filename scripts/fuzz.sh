#!/usr/bin/env bash
# Fuzzes the model loader, the arena description reader, the runner's script
# reader and the picture decoder with libFuzzer, each for a bounded time
# (default 60 s).
# Crashes and hangs are written to tests/fuzz/corpus/<target>/ so the normal
# tests replay them.  usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
./scripts/install-deps.sh
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DZORVANE_FUZZ=ON -DZORVANE_SANITIZE=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_mesh_loader fuzz_arena_description fuzz_sim_script fuzz_picture \
  zorvane_assets
for target in mesh_loader arena_description sim_script picture; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/$target/* "$work"/
  [ $target = mesh_loader ] && cp build/fuzz/bin/3dModels/*.3ds "$work"/
  [ $target = picture ] && cp build/fuzz/bin/3dModels/*.jpg build/fuzz/assets/embedded/*.{jpg,bmp} "$work"/
  echo "== $target: ${seconds}s"
  (cd build/fuzz && ./bin/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$PWD/../../tests/fuzz/corpus/$target/" "$work" 2>&1 | grep -E '^#[0-9]+ +DONE|ERROR|SUMMARY|Done' ) || true
  rm -rf "$work"
done
git status --short tests/fuzz/corpus
