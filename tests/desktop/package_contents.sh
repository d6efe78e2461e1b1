#!/usr/bin/env bash
# Packs the build as a .deb and reads it back: the programs, the data
# folder, the desktop files and the man pages are in it, and it depends on
# the libraries the programs link against.
# Usage: package_contents.sh BUILD_FOLDER SCRATCH_FOLDER
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >/dev/null
deb=$(ls "$scratch"/*.deb)
files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
status=0
for want in ./usr/bin/zorvane ./usr/bin/zorvane-duel ./usr/bin/zorvane-sim \
            ./usr/share/zorvane/3dModels/Spy1.3ds ./usr/share/zorvane/3dModels/Asteroid2.3ds \
            ./usr/share/zorvane/about.html ./usr/share/applications/org.zorvane.Zorvane.desktop \
            ./usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/org.zorvane.Zorvane.png ./usr/share/man/man6/zorvane.6; do
  grep -qxF "$want" <<<"$files" || { echo "missing from the package: $want" >&2; status=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libsdl2 libopenal1 libassimp libepoxy0 libtomlplusplus3; do
  grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library" >&2; status=1; }
done
exit $status
