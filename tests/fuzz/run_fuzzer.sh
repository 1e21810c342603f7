#!/usr/bin/env bash
# Runs one fuzz target for a while on a copy of its seed corpus, so that the corpus kept in the
# repository never changes, with the limits the CI uses. An input that fails is saved in
# WORK/artifacts/ (and printed in base64 when small); the copy of the corpus is removed after a
# run without failures. Usage: run_fuzzer.sh FUZZER CORPUS WORK SECONDS [FUZZER OPTIONS...]
set -euo pipefail
fuzzer=$1
corpus=$2
work=$3
seconds=$4
shift 4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
if [ -d "$corpus" ]; then
  cp -R "$corpus"/. "$work/corpus/"
fi
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus"
rm -rf "$work/corpus"
