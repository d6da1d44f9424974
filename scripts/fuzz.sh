#!/usr/bin/env bash
# Runs the document fuzzer over the seed corpus for the given number of seconds; any crash,
# leak or sanitizer report fails the run. New inputs go to a scratch corpus, never into
# fuzz/corpus (which holds the small minimised corpus kept in the repository).
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" fuzz/findings
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
"$build/fuzz/zorvfuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -dict=fuzz/zorv.dict -artifact_prefix=fuzz/findings/ -print_final_stats=1 \
  "$work/corpus" fuzz/corpus
