#!/usr/bin/env bash
# Runs the document fuzzer over the seed corpus for the given number of seconds; any crash,
# leak, timeout or sanitizer report fails the run. New inputs go to a scratch corpus, never
# into fuzz/corpus (which holds the small minimised corpus kept in the repository).
#   scripts/fuzz.sh [build-dir] [seconds]
#   FUZZ_JOBS=6     runs that many fuzzing processes side by side, each for the given time
#   FUZZ_WORK=dir   keeps the scratch corpus in dir (to merge or to go on with later)
#   FUZZ_MERGE=dir  afterwards merges the scratch corpus into dir with -merge=1
#   FUZZ_LEAKS_PER_INPUT=1  checks for leaks after every input that did not free what it
#                   allocated (some 30 times slower here, see below); otherwise the leak
#                   check runs once when the fuzzer ends and still fails the run
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}
if [ -n "${FUZZ_WORK:-}" ]; then
  work=$FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/corpus" fuzz/findings
# intercept_tls_get_addr=0: see the Makefile's ASAN_TEST_OPTIONS.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
# The selection pass of Mesa's software renderer loses memory for every primitive it sees
# (see docs/RELIABILITY.md): a long run grows, and nearly every input leaves blocks behind,
# which makes the per-input leak check scan the heap each time.
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=65536
      -detect_leaks="${FUZZ_LEAKS_PER_INPUT:-0}"
      -dict=fuzz/zorv.dict -artifact_prefix=fuzz/findings/ -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  pids=()
  for ((i = 1; i <= jobs; i++)); do
    "$build/fuzz/zorvfuzz" "${args[@]}" -seed="$i" "$work/corpus" fuzz/corpus \
      >"$work/job$i.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for ((i = 0; i < jobs; i++)); do
    if ! wait "${pids[$i]}"; then
      status=1
      echo "fuzzing job $((i + 1)) reported a finding:" >&2
      grep -E "ERROR|SUMMARY|Test unit written" "$work/job$((i + 1)).log" >&2 || true
    fi
  done
  grep -h "stat::number_of_executed_units" "$work"/job*.log || true
else
  status=0
  "$build/fuzz/zorvfuzz" "${args[@]}" "$work/corpus" fuzz/corpus || status=1
fi
if [ -n "${FUZZ_MERGE:-}" ]; then
  mkdir -p "$FUZZ_MERGE"
  "$build/fuzz/zorvfuzz" -merge=1 -timeout=10 -rss_limit_mb=3072 "$FUZZ_MERGE" fuzz/corpus \
    "$work/corpus"
fi
exit $status
