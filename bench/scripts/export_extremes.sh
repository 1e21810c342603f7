#!/usr/bin/env bash
# ralvane-export --extremes on the E. coli genome: the table of the three frame walks (the
# default chart) written to a file, and the whole-sequence row written to standard output, each
# timed as a whole process (start-up and reading the file included), $RALVANE_RUNS runs each
# (default 5 here) in turns; the GenBank file is unpacked once beforehand and not timed. Then
# the walks alone (ralvane_walk_extremes_bench, BM_RalvaneExtremes and BM_SelvaneExtremes with
# Natural magnitudes), in $RALVANE_RUNS fresh processes.
# Usage: bench/scripts/export_extremes.sh
source "$(dirname "$0")/lib.sh"
RUNS="${RALVANE_RUNS:-5}"
EXTREMES_BENCH="$BUILD_DIR/bench/charts/ralvane_walk_extremes_bench"

build_tree
make_work_folder
if [[ ! -f "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ]]; then
  report "E. coli ralvane-export --extremes: skipped, $DATA_DIR/E_coli_K12_MG1655.gbk.gz is absent"
  exit 0
fi

echo "== E. coli: ralvane-export --extremes ($RUNS runs each; $(load_note))"
zcat "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" >"$WORK/E_coli_K12_MG1655.gbk"

Frames=()
Whole=()
for ((Run = 1; Run <= RUNS; Run++)); do
  Start=$(now_ns)
  "$EXPORTER" --extremes "$WORK/E_coli_K12_MG1655.gbk" "$WORK/extremes.tsv"
  Frames+=("$(ms_since "$Start")")
  Start=$(now_ns)
  "$EXPORTER" --extremes --chart selvane "$WORK/E_coli_K12_MG1655.gbk" >"$WORK/whole.tsv"
  Whole+=("$(ms_since "$Start")")
done
cat "$WORK/extremes.tsv"
tail -n 1 "$WORK/whole.tsv"

report "E. coli ralvane-export --extremes, three frames to a file:" \
  "$($FIGURES stats ms "${Frames[@]}")"
report "E. coli ralvane-export --extremes --chart selvane, to standard output:" \
  "$($FIGURES stats ms "${Whole[@]}")"

run_bench_processes "$EXTREMES_BENCH" '^BM_(Ralvane|Selvane)Extremes/0$' extremes
report "E. coli walk extremes of the three frames (RalvaneExtremes, Natural):" \
  "$(bench_figure BM_RalvaneExtremes/0 extremes real_time all ms)"
report "E. coli walk extremes of the whole sequence (SelvaneExtremes, Natural):" \
  "$(bench_figure BM_SelvaneExtremes/0 extremes real_time all ms)"
