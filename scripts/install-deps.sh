#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing. --screenshots adds what it takes to look at the
# program under a virtual display (Xvfb, xdotool, imagemagick).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fontconfig fonts-dejavu-core libicu-dev
  nlohmann-json3-dev libgtest-dev googletest
)
if [ "${1:-}" = "--screenshots" ]; then
  PACKAGES+=(xvfb xdotool imagemagick)
fi

bash "$(dirname "$0")/apt-install-missing.sh" "${PACKAGES[@]}"
