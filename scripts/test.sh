#!/usr/bin/env bash
# Installs what is missing, builds Zorvane and runs every test: once in the
# release build, then the unit and scenario tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (all but the tests that
# drive the real display and sound stacks; the soak tests, which carry the
# same label to stay out of the quick subset, run there too).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs" --label-exclude system
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs" --label-regex soak
