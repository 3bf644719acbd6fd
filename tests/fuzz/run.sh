#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 5) on a copy of
# its corpus in tests/fuzz/corpus/<target>, so new inputs never land in the tree. A
# crash leaves its input in build/fuzz/artifacts/ and fails the run.
#   tests/fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-5}
build=build/fuzz
CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"
mkdir -p "$build/artifacts"
failed=0
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  work="$build/corpus/$name"
  mkdir -p "$work"
  log="$build/$name.log"
  # Inputs stay small (readers of saves, scripts and messages); a run past the limits is
  # a hang or a blow-up and fails like a crash.
  if "$exe" "$work" "tests/fuzz/corpus/$name" -max_total_time="$seconds" -max_len=65536 \
       -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$name-" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s (${rate:-?} per second), no crash"
  else
    failed=1
    echo "fuzz $name: FAILED; the input is in $build/artifacts/, the report follows" >&2
    grep -E -A30 "ERROR|runtime error|deadly|timeout|out-of-memory" "$log" | head -60 >&2
  fi
done
exit $failed
