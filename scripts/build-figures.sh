#!/usr/bin/env bash
# Prints what building costs, measured in one run on this machine:
#   - the CPU (user + system) of a clean build of everything in the test
#     command's configuration (RelWithDebInfo, tests on), without ccache, and
#     that CPU in "yardsticks": one yardstick is the CPU of one compile of a
#     file including nlohmann/json.hpp and gtest/gtest.h at -O2 -g, timed in
#     the same run (the median of three before and three after the build).
#     The build runs one compile at a time, as the yardstick does: two
#     compiles at once on a 2-core machine each take a sixth more CPU, which
#     is the machine's, not the build's;
#   - the wall time of the rebuild before the tests can run after touching
#     one screen's .cpp (the level list), with every core;
#   - the CPU and wall time of the rebuild after touching a storage header
#     (level_file.hpp, or STORAGE_HPP), one compile at a time as the clean
#     build, and both as shares of the clean build's;
#   - for every storage header, the share of the clean build's compile time
#     spent in the units that include it (what touching it would rebuild);
#   - the slowest units of the clean build (from .ninja_log).
# On a machine shared with other work the seconds swing from run to run;
# compare the ratios, not the seconds.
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

ys=()
for _ in 1 2 3; do ys+=("$(yardstick)"); done
read -r clean_cpu clean_wall < <(cpu_wall ninja -C "$dir" -j1)
for _ in 1 2 3; do ys+=("$(yardstick)"); done
y=$(printf '%s\n' "${ys[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (v[3] + v[4]) / 2 }')

touch "$src/$screen_cpp"
read -r screen_cpu screen_wall < <(cpu_wall cmake --build "$dir")
touch "$src/$storage_hpp"
read -r storage_cpu storage_wall < <(cpu_wall ninja -C "$dir" -j1)

awk -v ys="$y" -v all="${ys[*]}" -v cc="$clean_cpu" -v cw="$clean_wall" \
    -v sc="$screen_cpu" -v sw="$screen_wall" -v tc="$storage_cpu" -v tw="$storage_wall" \
    -v scpp="$screen_cpp" -v shpp="$storage_hpp" 'BEGIN {
  printf "yardstick (json.hpp + gtest.h, -O2 -g): %.2f s CPU, the median of %s\n", ys, all
  printf "clean build, one compile at a time: %7.1f s CPU  %6.1f s wall  = %5.1f yardsticks\n", cc, cw, cc / ys
  printf "touched %s: %7.1f s CPU  %6.1f s wall\n", scpp, sc, sw
  printf "touched %s, one compile at a time: %7.1f s CPU  %6.1f s wall  = %4.2f of the clean build CPU (%4.2f wall)\n", shpp, tc, tw, tc / cc, tw / cw
}'

# A unit's time is taken from the clean build (the first entry of each output
# in .ninja_log); the units a header reaches from the compiler's own list of
# what each compile read (ninja's dependency log).
echo "share of the clean build's compile time in the units including each storage header:"
awk 'NR > 1 && !seen[$4]++ { print $4, $2 - $1 }' "$dir/.ninja_log" > "$scratch/unit_ms"
ninja -C "$dir" -t deps > "$scratch/deps"
awk -v src="$src/src/storage/" '
  FNR == NR { ms[$1] = $2; total += $2; next }
  /^[^ \t].*: #deps/ { unit = $1; sub(/:$/, "", unit); next }
  index($1, src) == 1 && $1 ~ /\.hpp$/ && !seen[$1, unit]++ { cost[$1] += ms[unit]; units[$1]++ }
  END { for (h in cost) printf "  %4.2f  %2d units  %s\n", cost[h] / total, units[h], substr(h, length(src) - 7) }
' "$scratch/unit_ms" "$scratch/deps" | sort -rn

echo "slowest units of the clean build (wall ms, output):"
sort -k2 -rn "$scratch/unit_ms" | head -12 | awk '{ print $2, $1 }'
