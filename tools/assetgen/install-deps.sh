#!/usr/bin/env bash
# Installs the Debian packages the asset generator needs, and only those that
# are missing. The generator runs on Debian's own interpreter (/usr/bin/python3)
# so that it finds these packaged modules whatever python3 comes first on PATH.
set -euo pipefail

PACKAGES=(
  python3 python3-pil python3-numpy
  vorbis-tools
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
