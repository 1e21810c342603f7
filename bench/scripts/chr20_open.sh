#!/usr/bin/env bash
# File, Open of human chromosome 20 (64 MB of FASTA, 59.5 M letters) in the window, until both
# charts are painted, from the unpacked file and from the bgzip-packed one as it is kept:
# time and peak memory of the open (BM_OpenChromosome20 and BM_OpenChromosome20Packed of
# ralvane_large_file_bench, one open in each of $RALVANE_RUNS fresh processes, default 3).
# Each process runs under an address-space limit of $RALVANE_CHR20_LIMIT_MB (default 16384)
# and only once that much memory less the limit's slack is available, so that it cannot take
# a shared machine down.
# Usage: bench/scripts/chr20_open.sh
source "$(dirname "$0")/lib.sh"
LIMIT_MB="${RALVANE_CHR20_LIMIT_MB:-16384}"

build_tree
make_work_folder
if [[ ! -f "$DATA_DIR/human_chr20.fa.gz" ]]; then
  report "chr20 File, Open: skipped, $DATA_DIR/human_chr20.fa.gz is absent"
  exit 0
fi

echo "== chr20 File, Open in the window ($RUNS fresh processes; $(load_note))"
for ((Run = 1; Run <= RUNS; Run++)); do
  wait_for_memory 8192 || continue
  (
    ulimit -v $((LIMIT_MB * 1024))
    "$LARGE_FILE_BENCH" --benchmark_filter='^BM_OpenChromosome20/' \
      --benchmark_out="$WORK/chr20-$Run.json" --benchmark_out_format=json
  ) >"$WORK/chr20-$Run.log" 2>&1 || echo "run $Run failed: $(tail -3 "$WORK/chr20-$Run.log")" >&2
  wait_for_memory 8192 || continue
  (
    ulimit -v $((LIMIT_MB * 1024))
    "$LARGE_FILE_BENCH" --benchmark_filter='^BM_OpenChromosome20Packed/' \
      --benchmark_out="$WORK/chr20-packed-$Run.json" --benchmark_out_format=json
  ) >"$WORK/chr20-packed-$Run.log" 2>&1 ||
    echo "packed run $Run failed: $(tail -3 "$WORK/chr20-packed-$Run.log")" >&2
done
report "chr20 File, Open until both charts painted:" \
  "$(bench_figure BM_OpenChromosome20 chr20 real_time all ms)"
report "chr20 File, Open peak memory of the window:" \
  "$(bench_figure BM_OpenChromosome20 chr20 PeakRSS_MB all MB)"
report "chr20 File, Open of the bgzip-packed file until both charts painted:" \
  "$(bench_figure BM_OpenChromosome20Packed chr20-packed real_time all ms)"
report "chr20 File, Open of the packed file, peak memory:" \
  "$(bench_figure BM_OpenChromosome20Packed chr20-packed PeakRSS_MB all MB)"
