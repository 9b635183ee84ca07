#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp) with clang and runs each for a while.
#
#   bash scripts/fuzz.sh [seconds per target, default 20] [target names...]
#   QV_FUZZ_RUNS=10000000 bash scripts/fuzz.sh 0 [target names...]   # a number of executions
#                                                                    # per target instead of a time
#
# Fails when a target cannot be built or reports a finding (a crash, a sanitizer error, a
# broken property, a leak, a time-out). A finding is saved as build/fuzz/findings/<target>/...;
# replay it with  build/fuzz/<target> <file>. Inputs that reached new code are kept in
# build/fuzz/corpus/<target>, so a later run goes on from there; the seeds are in
# fuzz/corpus/<target>.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:-20}
shift || true
case "$seconds" in '' | *[!0-9]*) echo "fuzz: seconds must be a number, not '$seconds'" >&2; exit 2 ;; esac

build=$QV_ROOT/build/fuzz
cxx=${QV_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}
if [ -z "$cxx" ]; then
  echo "fuzz: no clang++ (packages clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi

echo "=== fuzz: configure and build ($cxx)"
cmake -S "$QV_ROOT/fuzz" -B "$build" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null &&
  cmake --build "$build" -j"$QV_JOBS" >/dev/null || { echo "fuzz: build failed" >&2; exit 1; }

targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for src in "$QV_ROOT"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  exe=$build/${name}_fuzz
  if [ ! -x "$exe" ]; then
    failed+=("$name (not built)")
    continue
  fi
  corpus=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "$QV_ROOT/fuzz/corpus/$name" ] && seeds=("$QV_ROOT/fuzz/corpus/$name")
  log=$build/$name.log
  if [ -n "${QV_FUZZ_RUNS:-}" ]; then echo "=== fuzz: $name for $QV_FUZZ_RUNS executions"; else echo "=== fuzz: $name for $seconds s"; fi
  # One input taking over 10 s counts as a finding (a hang).
  limit=(-max_total_time="$seconds")
  [ -n "${QV_FUZZ_RUNS:-}" ] && limit=(-runs="$QV_FUZZ_RUNS")
  start=$(date +%s)
  "$exe" "${limit[@]}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $rc = 0 ]; then
    echo "    ${runs:-?} executions in $(( $(date +%s) - start )) s, corpus $(ls "$corpus" | wc -l) inputs"
  else
    tail -n 40 "$log"
    echo "    FINDING in $name (exit code $rc): $(ls -t "$findings" | head -n 1), full log $log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "=== fuzz FAILED: ${failed[*]}"
  exit 1
fi
echo "=== fuzz: no findings"
