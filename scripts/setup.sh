#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Safe to run again:
# it does nothing (and says nothing) when all of them are already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libenet-dev
    nlohmann-json3-dev libstb-dev libsqlite3-dev libfmt-dev libcli11-dev
    xvfb xauth x11-utils fonts-dejavu-core libgl1-mesa-dri libegl-mesa0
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
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
