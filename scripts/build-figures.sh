#!/usr/bin/env bash
# Prints what building costs, measured in one run on this machine:
#   - the CPU (user + system) and wall time of a clean build of everything in
#     the test command's configuration (RelWithDebInfo, tests on), without
#     ccache, and that CPU in "yardsticks": one yardstick is the CPU of one
#     compile of a file including nlohmann/json.hpp and gtest/gtest.h at
#     -O2 -g, timed in the same run (before and after the build, the mean);
#   - the wall time of the rebuild before the tests can run after touching
#     one screen's .cpp (the level list);
#   - the CPU and wall time of the rebuild after touching a storage header,
#     and its CPU as a share of the clean build's.
#   - the slowest units of the clean build (from .ninja_log).
# On a machine shared with other work, compare the ratios, not the seconds.
#
#   bash scripts/build-figures.sh [BUILD_DIR]   (default: a fresh temporary folder)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$(mktemp -d /tmp/zandrilo-figures.XXXXXX)}
screen_cpp=${SCREEN_CPP:-src/menus/level_list.cpp}
storage_hpp=${STORAGE_HPP:-src/storage/level_file.hpp}

export CCACHE_DISABLE=1
cxx=${CXX:-c++}
scratch=$(mktemp -d /tmp/zandrilo-yardstick.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
printf '#include <nlohmann/json.hpp>\n#include <gtest/gtest.h>\n' > "$scratch/yardstick.cpp"

# Prints "user+sys wall" seconds of the command.
cpu_wall() {
  /usr/bin/time -f "%U %S %e" -o "$scratch/time" "$@" > "$scratch/out" 2>&1 \
    || { cat "$scratch/out" >&2; exit 1; }
  awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }' "$scratch/time"
}
yardstick() {
  cpu_wall "$cxx" -std=c++20 -O2 -g -c "$scratch/yardstick.cpp" -o "$scratch/yardstick.o" | cut -d' ' -f1
}

rm -rf "$dir"
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDRILO_TESTS=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER= -DZANDRILO_CCACHE=OFF > /dev/null

y1=$(yardstick)
read -r clean_cpu clean_wall < <(cpu_wall cmake --build "$dir")
y2=$(yardstick)
ys=$(awk -v a="$y1" -v b="$y2" 'BEGIN { printf "%.2f", (a + b) / 2 }')

touch "$src/$screen_cpp"
read -r screen_cpu screen_wall < <(cpu_wall cmake --build "$dir")
touch "$src/$storage_hpp"
read -r storage_cpu storage_wall < <(cpu_wall cmake --build "$dir")

awk -v ys="$ys" -v y1="$y1" -v y2="$y2" -v cc="$clean_cpu" -v cw="$clean_wall" \
    -v sc="$screen_cpu" -v sw="$screen_wall" -v tc="$storage_cpu" -v tw="$storage_wall" \
    -v scpp="$screen_cpp" -v shpp="$storage_hpp" 'BEGIN {
  printf "yardstick (json.hpp + gtest.h, -O2 -g): %.2f s CPU (%.2f before, %.2f after)\n", ys, y1, y2
  printf "clean build:            %7.1f s CPU  %6.1f s wall  = %5.1f yardsticks\n", cc, cw, cc / ys
  printf "touched %s: %7.1f s CPU  %6.1f s wall\n", scpp, sc, sw
  printf "touched %s: %7.1f s CPU  %6.1f s wall  = %4.2f of the clean build CPU (%4.2f wall)\n", shpp, tc, tw, tc / cc, tw / cw
}'

# The slowest units of the clean build (the log holds every build; the clean
# build's entries are those before the first touch, i.e. the first of each output).
echo "slowest units of the clean build (wall ms, output):"
awk 'NR > 1 && !seen[$4]++ { print $2 - $1, $4 }' "$dir/.ninja_log" | sort -rn | head -12
