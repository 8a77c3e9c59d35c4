#!/usr/bin/env bash
# Prints what building costs, measured in one run on this machine:
#   - the CPU (user + system) of a clean build of everything in the test
#     command's configuration (RelWithDebInfo, tests on), without ccache, and
#     that CPU in "yardsticks": one yardstick is the CPU of one compile of a
#     file including nlohmann/json.hpp and gtest/gtest.h at -O2 -g, timed in
#     the same run: the median of three before the build, one after every
#     third compile of the build and three after it, because the speed of a
#     shared machine drifts during a build. The build runs one compile at a
#     time, as the yardstick does, and both run on one core: two compiles at
#     once on a 2-core machine each take a sixth more CPU, and on a shared
#     machine one core can run a third slower than the other, which is the
#     machine's, not the build's. It is also given with each compile counted
#     against the yardsticks timed just around it, which holds when the
#     machine's speed swings during the build;
#   - the wall time of the rebuild before the tests can run after touching
#     one screen's .cpp (the level list), with every core;
#   - the CPU and wall time of the rebuild after touching a storage header
#     (level_load_save.hpp, or STORAGE_HPP), one compile at a time as the clean
#     build, and its CPU as a share of the clean build's;
#   - for every storage header, the share of the clean build's compile CPU
#     spent in the units that include it (what touching it would rebuild);
#   - the slowest units of the clean build.
# On a machine shared with other work the seconds swing from run to run;
# compare the ratios, not the seconds.
#
#   bash scripts/build-figures.sh [BUILD_DIR]   (default: a fresh temporary folder)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$(mktemp -d /tmp/zandrilo-figures.XXXXXX)}
screen_cpp=${SCREEN_CPP:-src/menus/level_list.cpp}
storage_hpp=${STORAGE_HPP:-src/storage/level/level_load_save.hpp}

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
# The first core this script may use, when taskset is there to keep to it.
pin=()
if command -v taskset > /dev/null; then
  pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')")
fi
yardstick() {
  cpu_wall "${pin[@]}" "$cxx" -std=c++20 -O2 -g -c "$scratch/yardstick.cpp" -o "$scratch/yardstick.o" | cut -d' ' -f1
}

# Compiles go through a launcher that, while $scratch/sampling exists (the
# clean build), notes each compile's CPU by its output and times a yardstick
# after every third compile; the yardsticks' CPU is taken off the build's.
cat > "$scratch/launch" <<'LAUNCH'
#!/usr/bin/env bash
[ -e "$SCRATCH/sampling" ] || exec "$@"
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
/usr/bin/time -f "%U %S" -o "$SCRATCH/unit" "$@"
rc=$?
[ $rc -eq 0 ] || exit $rc
awk -v out="$out" '{ printf "%s %d\n", out, ($1 + $2) * 1000 }' "$SCRATCH/unit" >> "$SCRATCH/units"
if (( $(wc -l < "$SCRATCH/units") % 3 == 0 )); then
  /usr/bin/time -f "%U %S" -o "$SCRATCH/one" "$YARDSTICK_CXX" -std=c++20 -O2 -g \
    -c "$SCRATCH/yardstick.cpp" -o "$SCRATCH/during.o"
  awk '{ printf "%.2f\n", $1 + $2 }' "$SCRATCH/one" >> "$SCRATCH/during"
fi
LAUNCH
chmod +x "$scratch/launch"
export SCRATCH=$scratch YARDSTICK_CXX=$cxx
: > "$scratch/units"
: > "$scratch/during"

rm -rf "$dir"
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDRILO_TESTS=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$scratch/launch" -DZANDRILO_CCACHE=OFF > /dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
before=()
for _ in 1 2 3; do before+=("$(yardstick)"); done
touch "$scratch/sampling"
read -r build_cpu clean_wall < <(cpu_wall "${pin[@]}" ninja -C "$dir" -j1)
rm "$scratch/sampling"
after=()
for _ in 1 2 3; do after+=("$(yardstick)"); done
mapfile -t during < "$scratch/during"
ys=("${before[@]}" "${after[@]}" "${during[@]}")
clean_cpu=$(printf '%s\n' "${during[@]}" | awk -v b="$build_cpu" '{ s += $1 } END { printf "%.2f", b - s }')
y=$(printf '%s\n' "${ys[@]}" | median)
# When the machine's speed swings during the build, the median yardstick
# stands for neither speed: each compile is counted against the mean of the
# yardsticks timed just before and just after its group of three (the links
# and the rest against the median).
local_ys=$(awk -v pre="$(printf '%s\n' "${before[@]}" | median)" -v post="$(printf '%s\n' "${after[@]}" | median)" \
    -v cc="$clean_cpu" -v y="$y" '
  FNR == NR { d[++n] = $1; next }
  { i++; k = int((i + 2) / 3)
    lo = k == 1 ? pre : d[k - 1]; hi = k <= n ? d[k] : post
    sum += $2 / 1000 / ((lo + hi) / 2); cpu += $2 / 1000 }
  END { printf "%.1f", sum + (cc - cpu) / y }' "$scratch/during" "$scratch/units")

touch "$src/$screen_cpp"
read -r screen_cpu screen_wall < <(cpu_wall cmake --build "$dir")
touch "$src/$storage_hpp"
read -r storage_cpu storage_wall < <(cpu_wall "${pin[@]}" ninja -C "$dir" -j1)

awk -v ys="$y" -v all="${ys[*]}" -v ly="$local_ys" -v cc="$clean_cpu" -v cw="$clean_wall" \
    -v sc="$screen_cpu" -v sw="$screen_wall" -v tc="$storage_cpu" -v tw="$storage_wall" \
    -v scpp="$screen_cpp" -v shpp="$storage_hpp" 'BEGIN {
  printf "yardstick (json.hpp + gtest.h, -O2 -g): %.2f s CPU, the median of: %s\n", ys, all
  printf "clean build, one compile at a time: %7.1f s CPU  = %5.1f yardsticks\n", cc, cc / ys
  printf "  each compile against the yardsticks timed around it: %5.1f yardsticks\n", ly
  printf "touched %s: %7.1f s CPU  %6.1f s wall\n", scpp, sc, sw
  printf "touched %s, one compile at a time: %7.1f s CPU  %6.1f s wall  = %4.2f of the clean build CPU\n", shpp, tc, tw, tc / cc
}'

# A unit's CPU is the clean build's, as the launcher noted it; the units a
# header reaches come from the compiler's own list of what each compile read
# (ninja's dependency log).
echo "share of the clean build's compile CPU in the units including each storage header:"
awk '{ sub("^" dir "/", "", $1); print }' dir="$dir" "$scratch/units" > "$scratch/unit_ms"
ninja -C "$dir" -t deps > "$scratch/deps"
awk -v src="$src/src/storage/" '
  FNR == NR { ms[$1] = $2; total += $2; next }
  /^[^ \t].*: #deps/ { unit = $1; sub(/:$/, "", unit); next }
  index($1, src) == 1 && $1 ~ /\.hpp$/ && !seen[$1, unit]++ { cost[$1] += ms[unit]; units[$1]++ }
  END { for (h in cost) printf "  %4.2f  %2d units  %s\n", cost[h] / total, units[h], substr(h, length(src) - 7) }
' "$scratch/unit_ms" "$scratch/deps" | sort -rn

echo "slowest units of the clean build (CPU ms, output):"
sort -k2 -rn "$scratch/unit_ms" | head -12 | awk '{ print $2, $1 }'
