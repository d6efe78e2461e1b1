#!/usr/bin/env bash
# Reads back the package pack.sh made: the programs in /usr/games, stripped,
# with their debug information (found by build id) in the -dbgsym package;
# the data folder, desktop files, man pages, copyright and changelog where
# Debian puts them; dependencies on the libraries the programs link against.
# Usage: package_contents.sh PACKAGE_FOLDER
set -euo pipefail
scratch=$1
deb=$(ls "$scratch"/*.deb)
ddeb=$(ls "$scratch"/*.ddeb)
files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
status=0
fail() { echo "$*" >&2; status=1; }

for want in ./usr/games/zorvane ./usr/games/zorvane-duel ./usr/games/zorvane-sim \
            ./usr/share/games/zorvane/3dModels/Spy1.3ds ./usr/share/games/zorvane/3dModels/Asteroid2.3ds \
            ./usr/share/games/zorvane/about.html \
            ./usr/share/applications/org.zorvane.zorvane.desktop \
            ./usr/share/applications/org.zorvane.zorvane_duel.desktop \
            ./usr/share/metainfo/org.zorvane.zorvane.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/org.zorvane.zorvane.png \
            ./usr/share/man/man6/zorvane.6.gz ./usr/share/man/man6/zorvane-duel.6.gz \
            ./usr/share/man/man6/zorvane-sim.6.gz \
            ./usr/share/doc/zorvane/copyright ./usr/share/doc/zorvane/changelog.Debian.gz; do
  grep -qxF "$want" <<<"$files" || fail "missing from the package: $want"
done
grep -q '^\./usr/bin/' <<<"$files" && fail "programs in /usr/bin: $(grep '^\./usr/bin/' <<<"$files")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libsdl2 libopenal1 libassimp libepoxy0 libtomlplusplus3; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done

root=$scratch/contents
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root/package"
dpkg-deb -x "$ddeb" "$root/debug"
echo "$(dpkg-deb -f "$ddeb" Package): Depends: $(dpkg-deb -f "$ddeb" Depends)"
[ "$(dpkg-deb -f "$ddeb" Depends)" = "zorvane (= $(dpkg-deb -f "$deb" Version))" ] ||
  fail "the debug package does not depend on this very version of zorvane"
for program in zorvane zorvane-duel zorvane-sim; do
  about=$(file -b "$root/package/usr/games/$program")
  echo "/usr/games/$program: $about"
  [[ $about == *", stripped"* ]] || fail "/usr/games/$program is not stripped"
  id=$(readelf -n "$root/package/usr/games/$program" | sed -n 's/^ *Build ID: //p')
  debug=$root/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [[ -n $id && $(file -b "$debug" 2>&1) == *"with debug_info"* ]] ||
    fail "no debug information for /usr/games/$program (build id '$id') in the debug package"
done
exit $status
