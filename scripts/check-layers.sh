#!/usr/bin/env bash
# The layers point one way: the font, the catalogues, storage and the
# simulation and its solver never include the shell, and only the media layer
# includes SDL.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if grep -rnE '#include *"app/' src/text src/content src/storage src/playtest/sim src/playtest/solver src/media; then
  echo "check-layers: the lines above include app/ from a lower layer" >&2
  status=1
fi
if grep -rnE '#include *[<"](SDL|fontconfig)' src --include='*.cpp' --include='*.hpp' | grep -v '^src/media/'; then
  echo "check-layers: the lines above include SDL or fontconfig outside src/media/" >&2
  status=1
fi
exit $status
