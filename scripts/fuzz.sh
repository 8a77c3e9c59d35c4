#!/usr/bin/env bash
# Coverage-guided fuzzing of the readers of files that come from anywhere:
#   bash scripts/fuzz.sh [SECONDS]    each target for SECONDS (default 60)
#
# Installs what is missing (clang and its libFuzzer runtime, through
# install-deps.sh), builds the libFuzzer targets of fuzz/ with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ (the
# program's own build stays on GCC), and runs each in turn:
#   level_read        a level file read by the level text's reader and the general JSON reader
#   level_round_trip  read, then written by both writers, then read back
#   level_summary     what the level list reads, against the full read
#   event_script      a drive script, parsed, written back and parsed again
#   settings          the settings file, read, saved and read back
#   history           a level's history folder as anything left it, read, kept to and deleted from
#   level_name        level file names, and the name the next new level gets
#   command_line      the program's command line and the tool's options, read
# One line a target gives its runs, coverage (edges) and features. The
# committed seeds in fuzz/corpus/ (and the shipped levels in levels/) are
# only read: what a run finds goes to build-fuzz/fuzz-corpus/TARGET, which
# later runs start from. An input that crashes a target, breaks one of its
# checks or takes over 10 s is kept as build-fuzz/fuzz-crashes/TARGET-*, the
# run's output as build-fuzz/fuzz-logs/TARGET.log; the script then exits 1.
# Replay one with `build-fuzz/fuzz/fuzz_TARGET FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

bash scripts/install-deps.sh --fuzz

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANDRILO_FUZZ=ON -DZANDRILO_TESTS=OFF >/dev/null
cmake --build "$build" --target zandrilo_fuzz_targets

# The settings target writes each input to a file: in memory where it can.
scratch=$(mktemp -d -p "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")" zandrilo-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export UBSAN_OPTIONS=print_stacktrace=1

mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"
failed=0
# TARGET SEEDS DICTIONARY
while read -r target seeds dict; do
  out=$build/fuzz-corpus/$target
  log=$build/fuzz-logs/$target.log
  mkdir -p "$out"
  IFS=: read -r -a seed_dirs <<<"$seeds"
  rc=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict="fuzz/dict/$dict" -artifact_prefix="$build/fuzz-crashes/$target-" \
    "$out" "${seed_dirs[@]}" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  if [ $rc -eq 0 ]; then
    printf 'fuzz %-17s %9s runs  cov %5s  ft %6s  corpus %5s  (%s s)\n' \
      "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$seconds"
  else
    failed=1
    crash=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    printf 'fuzz %-17s FAILED after %s runs: input kept as %s, output in %s\n' \
      "$target" "${runs:-?}" "${crash:-(none written)}" "$log"
    grep -E '^(==[0-9]+== ?ERROR|SUMMARY|.*fuzz\.cpp:[0-9]+: )' "$log" | head -5 | sed 's/^/    /' || true
  fi
done <<'TARGETS'
level_read fuzz/corpus/level:levels level.dict
level_round_trip fuzz/corpus/level:levels level.dict
level_summary fuzz/corpus/level:levels level.dict
event_script fuzz/corpus/script script.dict
settings fuzz/corpus/settings settings.dict
history fuzz/corpus/history history.dict
level_name fuzz/corpus/level_name level_name.dict
command_line fuzz/corpus/command_line command_line.dict
TARGETS
exit $failed
