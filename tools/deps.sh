#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, once: later runs only
# ask dpkg, which takes a few milliseconds. Installing needs root (or sudo).
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3
  libbullet-dev librecast-dev
  libsdl2-dev libimgui-dev libstb-dev libglm-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool libgl1-mesa-dri mesa-utils libegl1 libegl-mesa0
  python3 dpkg-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "outpost: missing packages: ${missing[*]}; run this as root to install them" >&2
    exit 1
  fi
fi
echo "outpost: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
