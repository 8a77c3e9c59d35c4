#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless.
#   bash scripts/test.sh              the normal build, in build/
#   bash scripts/test.sh --sanitize   AddressSanitizer + UBSan, in build-sanitize/
# It prints a line for the build and a line for the tests; on a terminal one
# updating line shows the progress. What fails is printed in full: the
# build's messages, each failed test's output. The whole output of both is
# kept in DIR/test-logs/, and CTest's in DIR/Testing/Temporary/LastTest.log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DZANDRILO_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
logs=$dir/test-logs
mkdir -p "$logs"

if [ -t 1 ]; then
  progress() { printf '\r\033[K%s' "$1"; }
  progress_done() { printf '\r\033[K'; }
else
  progress() { :; }
  progress_done() { :; }
fi

# Ninja's "[3/40] Building ..." lines become the progress; the build's other
# lines (a compiler's messages, FAILED: and the command) are shown only when
# it fails.
started=$SECONDS
if ! cmake --build "$dir" 2>&1 | tee "$logs/build.txt" | while IFS= read -r line; do
      if [[ $line =~ ^\[([0-9]+/[0-9]+)\] ]]; then progress "build: ${BASH_REMATCH[1]}"; fi
    done; then
  progress_done
  grep -v '^\[[0-9]*/[0-9]*\] ' "$logs/build.txt" || true
  echo "test: the build in $dir/ failed" >&2
  exit 1
fi
progress_done
steps=$(grep -c '^\[[1-9][0-9]*/[0-9]*\] ' "$logs/build.txt" || true)
if [ "$steps" -eq 0 ]; then
  echo "build: $dir/ is up to date"
else
  echo "build: $dir/, $steps steps, $((SECONDS - started)) s"
fi

# CTest's lines: "Start N: NAME" as a test begins, "I/T Test #N: NAME ....
# RESULT TIME" as it ends, followed (--output-on-failure) by the whole output
# of a test that did not pass, and a summary at the end. Those outputs are
# printed, each under a line naming its test, and whatever else CTest says
# (a program it cannot find, no tests at all) but its heading. A name never
# ends in a space and dots, nor does a result hold a dot but the time's, so
# the name is what comes before the dots that pad it.
result_line='^ *([0-9]+)/([0-9]+) Test +#[0-9]+: (.*) \.+ *([^.]*[0-9]+\.[0-9]+ sec)$'
passed=0
skipped=0
failed=0
total=0
showing=0
summary=0
while IFS= read -r line; do
  if [[ $line =~ $result_line ]]; then
    total=${BASH_REMATCH[2]}
    name=${BASH_REMATCH[3]}
    result=${BASH_REMATCH[4]}
    showing=0
    if [[ $result == Passed* ]]; then
      passed=$((passed + 1))
    elif [[ $result == *Skipped* ]]; then
      skipped=$((skipped + 1))
    else
      failed=$((failed + 1))
      showing=1
      progress_done
      echo "FAILED ${name%%  # *}: ${result//\*/}"
    fi
    progress "tests: ${BASH_REMATCH[1]}/$total, $failed failed"
  elif [[ $line =~ ^[0-9]+%\ tests\ passed ]]; then
    summary=1
    showing=0
  elif [[ $line =~ ^\ +Start\ +[0-9]+: ]]; then
    showing=0
  elif [ $showing -eq 1 ]; then
    printf '%s\n' "${line:+    $line}"
  elif [ $summary -eq 0 ] && [ -n "$line" ] && [[ ! $line =~ ^(Test\ project|Internal\ ctest) ]]; then
    progress_done
    echo "$line"
  fi
done < <(status=0
         ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$logs/ctest.txt" || status=$?
         echo "$status" > "$logs/ctest-status")
progress_done
ctest_status=$(cat "$logs/ctest-status")

if [ "$ctest_status" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$total" -gt 0 ]; then
  [ "$skipped" -eq 0 ] || skipped_note=", $skipped skipped"
  echo "tests: $passed of $total passed${skipped_note:-}, $(sed -n 's/^Total Test time (real) = *//p' "$logs/ctest.txt")"
  exit 0
fi
sed -n '/^The following tests FAILED:/,$p' "$logs/ctest.txt"
echo "tests: $failed of $total failed, CTest's status $ctest_status (its whole output: $logs/ctest.txt)" >&2
exit 1
