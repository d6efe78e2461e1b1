#!/usr/bin/env bash
# Packs the build as a .deb (and its -dbgsym package) into an empty folder
# and prints the package's size and installed size.
# Usage: pack.sh BUILD_FOLDER PACKAGE_FOLDER
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >/dev/null
for package in "$scratch"/*.deb "$scratch"/*.ddeb; do
  echo "$(basename "$package"): $(stat -c %s "$package") bytes, installed size $(dpkg-deb -f "$package" Installed-Size) KiB"
done
