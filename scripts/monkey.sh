#!/usr/bin/env bash
# Random-input storms over the whole program, in the sanitizer build.
#   bash scripts/monkey.sh            a long storm: a million events over every kind of folder
#   bash scripts/monkey.sh --short    the few thousand events a seed that CI runs
# A failure prints its seed and writes a script that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

events=170000
seeds=(1)
if [ "${1:-}" = "--short" ]; then
  events=3000
  seeds=(1 2)
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZANDRILO_SANITIZE=ON -DZANDRILO_TESTS=OFF >/dev/null
cmake --build build-sanitize --target zandrilo-tool

mkdir -p build-sanitize/monkey
for kind in shipped empty missing hostile readonly badsettings; do
  for seed in "${seeds[@]}"; do
    ./build-sanitize/zandrilo-tool monkey --seed "$seed" --events "$events" --start "$kind" \
      --out "build-sanitize/monkey/fail-$kind-$seed.txt"
  done
done
