#!/usr/bin/env bash
# ralvane-export of the default chart of human chromosome 20 (a 1.28 GB SVG) to a temporary
# file, deleted after each run: wall time and peak memory from /usr/bin/time -v, in
# $RALVANE_RUNS runs (default 3). The FASTA is unpacked once beforehand and not timed.
# Usage: bench/scripts/chr20_export.sh
source "$(dirname "$0")/lib.sh"

build_tree
need_time
make_work_folder
if [[ ! -f "$DATA_DIR/human_chr20.fa.gz" ]]; then
  report "chr20 ralvane-export: skipped, $DATA_DIR/human_chr20.fa.gz is absent"
  exit 0
fi

echo "== chr20 ralvane-export of the default chart ($RUNS runs; $(load_note))"
zcat "$DATA_DIR/human_chr20.fa.gz" >"$WORK/human_chr20.fa"
Walls=()
Peaks=()
Size=0
for ((Run = 1; Run <= RUNS; Run++)); do
  wait_for_memory 4096 || continue
  if /usr/bin/time -v -o "$WORK/time-$Run.txt" "$EXPORTER" "$WORK/human_chr20.fa" \
    "$WORK/chart.svg"; then
    read -r Wall Peak < <($FIGURES vmstat "$WORK/time-$Run.txt")
    Walls+=("$Wall")
    Peaks+=("$Peak")
    Size=$(stat -c %s "$WORK/chart.svg")
  else
    echo "run $Run failed" >&2
  fi
  rm -f "$WORK/chart.svg"
done
report "chr20 ralvane-export, default chart to SVG ($((Size / 1000000)) MB):" \
  "$($FIGURES stats s "${Walls[@]}")"
report "chr20 ralvane-export peak memory: $($FIGURES stats MB "${Peaks[@]}")"
