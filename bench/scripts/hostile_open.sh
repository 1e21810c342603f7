#!/usr/bin/env bash
# File, Open in the window, with the Source page shown, of hostile files of
# $RALVANE_BENCH_HOSTILE_MB megabytes (default 100): random bytes, NUL bytes, one line of
# letters, nothing but line breaks, and /dev/zero under a source size limit of that size
# (BM_OpenHostile of ralvane_large_file_bench): time and peak memory, each in $RALVANE_RUNS fresh
# processes (default 3). Each process runs under an address-space limit of
# RALVANE_BENCH_MEMORY_LIMIT_MB (default 8192, set around the open; the process gets 1 GB more
# with ulimit -v), only once that much memory is available.
# Usage: bench/scripts/hostile_open.sh
source "$(dirname "$0")/lib.sh"
export RALVANE_BENCH_HOSTILE_MB="${RALVANE_BENCH_HOSTILE_MB:-100}"
export RALVANE_BENCH_MEMORY_LIMIT_MB="${RALVANE_BENCH_MEMORY_LIMIT_MB:-8192}"

build_tree
make_work_folder

echo "== File, Open of hostile files of $RALVANE_BENCH_HOSTILE_MB MB, Source page shown" \
  "(limit $RALVANE_BENCH_MEMORY_LIMIT_MB MB; $(load_note))"
for Kind in binary nul one_line line_breaks endless; do
  for ((Run = 1; Run <= RUNS; Run++)); do
    wait_for_memory "$RALVANE_BENCH_MEMORY_LIMIT_MB" || continue
    (
      ulimit -v $(((RALVANE_BENCH_MEMORY_LIMIT_MB + 1024) * 1024))
      "$LARGE_FILE_BENCH" --benchmark_filter="^BM_OpenHostile/$Kind/" \
        --benchmark_out="$WORK/hostile-$Kind-$Run.json" --benchmark_out_format=json
    ) >"$WORK/hostile-$Kind-$Run.log" 2>&1 ||
      echo "$Kind run $Run failed: $(tail -3 "$WORK/hostile-$Kind-$Run.log")" >&2
  done
  report "$RALVANE_BENCH_HOSTILE_MB MB $Kind, File, Open with the Source page shown:" \
    "$(bench_figure "BM_OpenHostile/$Kind" "hostile-$Kind" real_time all ms);" \
    "peak memory $(bench_figure "BM_OpenHostile/$Kind" "hostile-$Kind" PeakRSS_MB all MB)"
done
