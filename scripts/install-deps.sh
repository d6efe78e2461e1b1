#!/usr/bin/env bash
# Installs the Debian packages Zorvane needs to build, run and test.
# Idempotent: prints nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libopenal-dev libassimp-dev libstb-dev libglm-dev libepoxy-dev libgtest-dev
  libcli11-dev libtomlplusplus-dev libenet-dev libsodium-dev
  libx11-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth xdotool x11-apps x11-utils xfonts-base fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev lintian file
  clang-14 libclang-rt-14-dev
  python3 time valgrind
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
