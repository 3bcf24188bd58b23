#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgl-dev libpng-dev
  libbullet-dev librecast-dev libogg-dev libtheora-dev libvorbis-dev libmpg123-dev
  libutfcpp-dev zlib1g-dev libglm-dev libtbb-dev libmeshoptimizer-dev
  # TarnResources/ui/make_system_font.py rasterises the shipped font from these.
  fonts-dejavu-core python3-pil
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
