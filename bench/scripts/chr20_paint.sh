#!/usr/bin/env bash
# Painting the whole walk of human chromosome 20 (scale 1, Natural) shrunk to fit a 1000 x 800
# image (BM_PaintChromosome20Fit of surface_bench): the mean paint, and the first paint of each
# of $RALVANE_RUNS fresh processes (default 3). Building the chart is not timed.
# Usage: bench/scripts/chr20_paint.sh
source "$(dirname "$0")/lib.sh"

build_tree
make_work_folder
if [[ ! -f "$DATA_DIR/human_chr20.fa.gz" ]]; then
  report "chr20 paint: skipped, $DATA_DIR/human_chr20.fa.gz is absent"
  exit 0
fi

echo "== chr20 whole walk painted onto 1000 x 800 ($RUNS fresh processes; $(load_note))"
wait_for_memory 6144 || exit 0
run_bench_processes "$SURFACE_BENCH" '^BM_PaintChromosome20Fit' paint
report "chr20 whole walk painted to fit 1000 x 800 (multipliers 1/$(bench_figure \
  BM_PaintChromosome20Fit paint UnitsPerPixel all '' | cut -d' ' -f1)): mean" \
  "$(bench_figure BM_PaintChromosome20Fit paint real_time all ms); first paint" \
  "$(bench_figure BM_PaintChromosome20Fit paint FirstPaint_ms all ms)"
