#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Does nothing when they are already there.
# Usage: scripts/install-deps.sh [web]   (web: also the browser build's
# compiler, the browser its checks drive, and brotli for its size report)
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang-format clang-tidy
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  rapidjson-dev libpugixml-dev libpng-dev libdeflate-dev libfreetype-dev fonts-dejavu-core
  libsqlite3-dev
  libcairo2-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool
  dpkg-dev file
  lintian desktop-file-utils appstream help2man dex
  python3 python3-cairo
  graphviz
)

if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium brotli)
  # A Node.js that did not come from Debian (with its own npm) is kept.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
