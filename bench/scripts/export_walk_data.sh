#!/usr/bin/env bash
# ralvane-export --format tsv on the E. coli genome: every point of the three frame walks (the
# default chart, about 100 MB of table) written to a file, and of the whole-sequence walk to
# standard output (into /dev/null), each timed as a whole process (start-up, reading and
# unpacking the packed GenBank file included), $RALVANE_RUNS runs each (default 5 here) in
# turns. Then the table alone (ralvane_walk_data_bench, BM_RalvaneWalkData: from the letters in
# memory into a stream that keeps nothing), in $RALVANE_RUNS fresh processes.
# Usage: bench/scripts/export_walk_data.sh
source "$(dirname "$0")/lib.sh"
RUNS="${RALVANE_RUNS:-5}"
WALK_DATA_BENCH="$BUILD_DIR/bench/tools/ralvane_walk_data_bench"
PACKED="$DATA_DIR/E_coli_K12_MG1655.gbk.gz"

build_tree
make_work_folder
if [[ ! -f "$PACKED" ]]; then
  report "E. coli ralvane-export --format tsv: skipped, $PACKED is absent"
  exit 0
fi

echo "== E. coli: ralvane-export --format tsv ($RUNS runs each; $(load_note))"
Frames=()
Whole=()
for ((Run = 1; Run <= RUNS; Run++)); do
  Start=$(now_ns)
  "$EXPORTER" "$PACKED" "$WORK/walks.tsv"
  Frames+=("$(ms_since "$Start")")
  Start=$(now_ns)
  "$EXPORTER" --format tsv --chart selvane "$PACKED" - >/dev/null
  Whole+=("$(ms_since "$Start")")
done
echo "$(wc -l <"$WORK/walks.tsv") lines, $(($(stat -c %s "$WORK/walks.tsv") / 1000000)) MB"

report "E. coli ralvane-export --format tsv, every point of the three frames to a file:" \
  "$($FIGURES stats ms "${Frames[@]}")"
report "E. coli ralvane-export --format tsv --chart selvane, to standard output:" \
  "$($FIGURES stats ms "${Whole[@]}")"

run_bench_processes "$WALK_DATA_BENCH" '^BM_RalvaneWalkData$' walkdata
report "E. coli walk data of the three frames alone (WriteRalvaneWalkData):" \
  "$(bench_figure BM_RalvaneWalkData walkdata real_time all ms)"
