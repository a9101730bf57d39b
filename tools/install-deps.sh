#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev fontconfig
  fonts-noto-core fonts-noto-cjk
  libicu-dev libcurl4-openssl-dev nlohmann-json3-dev
  libpng-dev libjpeg-dev libgif-dev libxml2-dev libcups2-dev
  libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth python3 librsvg2-bin
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
