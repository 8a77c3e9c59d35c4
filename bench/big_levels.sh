#!/usr/bin/env bash
# Times the program on levels too big to keep in the repository, generated
# afresh into a temporary folder by make_big_level.py:
#   - Ctrl+S on a level of 100,000 objects;
#   - opening a level of 1,000,000 objects in the editor and saving it;
#   - the level list on a folder of 100 other levels and that one;
#   - play-test and editor frames on a level of 900,000 objects, against
#     bench/long_5000.json in the same run.
#
#   bash bench/big_levels.sh [BUILD_DIR]     (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
tool="$build/zandrilo-tool"
[ -x "$tool" ] || { echo "no $tool: build the program first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in 100000 900000 1000000; do
    python3 "$here/make_big_level.py" "$work/big_$count.json" "$count"
done
ls -l "$work"/big_*.json

echo
echo "== Ctrl+S on 100,000 objects"
"$tool" bench-save "$work/big_100000.json" --saves 10

echo
echo "== opening and saving 1,000,000 objects"
"$tool" bench-save "$work/big_1000000.json" --saves 3

echo
echo "== the level list: 100 other levels and the 1,000,000"
mkdir "$work/list"
n=0
while [ "$n" -lt 100 ]; do
    for f in "$here"/../levels/*.json "$here"/long_5000.json "$here"/wave_trail.json; do
        [ "$n" -lt 100 ] || break
        n=$((n + 1))
        cp "$f" "$work/list/level$n.json"
    done
done
cp "$work/big_1000000.json" "$work/list/level1000.json"
"$tool" bench-list "$work/list" --frames 120

echo
echo "== play-test frames: long_5000, then 900,000 objects"
"$tool" bench-play "$here/long_5000.json" --frames 1200 | tail -1
"$tool" bench-play "$work/big_900000.json" --frames 1200 | tail -1

echo
echo "== editor frames: long_5000, then 900,000 objects"
"$tool" bench-editor "$here/long_5000.json" | tail -1
"$tool" bench-editor "$work/big_900000.json" | tail -1
