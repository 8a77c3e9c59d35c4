#!/usr/bin/env bash
# Installs the Debian packages the asset generator needs, and only those that
# are missing. The generator runs on Debian's own interpreter (/usr/bin/python3)
# so that it finds these packaged modules whatever python3 comes first on PATH.
set -euo pipefail

bash "$(dirname "$0")/../../scripts/apt-install-missing.sh" \
  python3 python3-pil python3-numpy vorbis-tools fonts-dejavu-core
