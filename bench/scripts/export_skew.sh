#!/usr/bin/env bash
# ralvane-export --skew on the E. coli genome: the GC and AT skew table at the default window
# (4,640 positions, 1,000 windows) to standard output, timed as a whole process (start-up and
# reading the file included), $RALVANE_RUNS runs each (default 5 here), from the unpacked
# GenBank file (unpacked once beforehand, not timed) and from the packed one in turns. Then the
# table alone for a new window (ralvane_skew_bench: BM_SkewTable at the default window and at
# 100 and 1,000 positions, E. coli and chromosome 20; BM_SkewTableRefilled, into the last
# table's memory; BM_SkewCounts, the counts kept once per sequence), in $RALVANE_RUNS fresh
# processes.
# Usage: bench/scripts/export_skew.sh
source "$(dirname "$0")/lib.sh"
RUNS="${RALVANE_RUNS:-5}"
SKEW_BENCH="$BUILD_DIR/bench/charts/ralvane_skew_bench"

build_tree
make_work_folder
Packed="$DATA_DIR/E_coli_K12_MG1655.gbk.gz"
if [[ ! -f "$Packed" ]]; then
  report "E. coli ralvane-export --skew: skipped, $Packed is absent"
  exit 0
fi

echo "== E. coli: ralvane-export --skew ($RUNS runs each; $(load_note))"
zcat "$Packed" >"$WORK/E_coli_K12_MG1655.gbk"

Plain=()
FromPacked=()
for ((Run = 1; Run <= RUNS; Run++)); do
  Start=$(now_ns)
  "$EXPORTER" --skew "$WORK/E_coli_K12_MG1655.gbk" >"$WORK/skew.tsv"
  Plain+=("$(ms_since "$Start")")
  Start=$(now_ns)
  "$EXPORTER" --skew "$Packed" >"$WORK/skew-packed.tsv"
  FromPacked+=("$(ms_since "$Start")")
done
cmp "$WORK/skew.tsv" "$WORK/skew-packed.tsv"
head -n 2 "$WORK/skew.tsv"

report "E. coli ralvane-export --skew, default window, to standard output:" \
  "$($FIGURES stats ms "${Plain[@]}")"
report "E. coli ralvane-export --skew from the packed file:" \
  "$($FIGURES stats ms "${FromPacked[@]}")"

run_bench_processes "$SKEW_BENCH" '^BM_Skew(Table|TableRefilled|Counts)/' skew
for Name in BM_SkewTable/chr20:0/window:0 BM_SkewTable/chr20:1/window:0 \
  BM_SkewTable/chr20:0/window:100 BM_SkewTable/chr20:1/window:100 \
  BM_SkewTable/chr20:1/window:1000 BM_SkewTableRefilled/chr20:1/window:100 \
  BM_SkewCounts/0 BM_SkewCounts/1; do
  report "Skew $Name:" "$(bench_figure "$Name" skew real_time all ms)"
done
