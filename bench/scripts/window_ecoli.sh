#!/usr/bin/env bash
# The window figures on the E. coli genome, each benchmark of ralvane_window_bench in its own
# fresh process, $RALVANE_RUNS times (default 3):
#   File, Open until both charts are painted: the first open of a process (what a user waits
#     for after starting the program) and the later ones;
#   peak memory of the window after that first open (PeakRSS_MB of its first repetition);
#   a Position, Scale or Length arrow click, a scroll step on either page, the Equal/Natural
#     switch and Length back to 0: the mean per action, the first one after the open and the
#     slowest one of each process.
# Usage: bench/scripts/window_ecoli.sh
source "$(dirname "$0")/lib.sh"

build_tree
make_work_folder
if [[ ! -f "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ]]; then
  report "E. coli window figures: skipped, $DATA_DIR/E_coli_K12_MG1655.gbk.gz is absent"
  exit 0
fi

echo "== E. coli in the window ($RUNS fresh processes per benchmark; $(load_note))"

run_bench_processes "$WINDOW_BENCH" '^BM_FileOpenUntilBothPainted/' open
report "E. coli File, Open until both charts painted, first open of a process:" \
  "$(bench_figure BM_FileOpenUntilBothPainted open real_time first ms)"
report "E. coli File, Open until both charts painted, later opens in the same process:" \
  "$(bench_figure BM_FileOpenUntilBothPainted open real_time later ms)"
report "E. coli peak memory of the window after the first open:" \
  "$(bench_figure BM_FileOpenUntilBothPainted open PeakRSS_MB first MB)"

# Name, the counters of the first and of the slowest action, and what the action is.
Actions=(
  "BM_PositionArrow FirstClick_ms MaxClick_ms Position arrow click"
  "BM_ScaleArrow FirstClick_ms MaxClick_ms Scale arrow click"
  "BM_LengthArrow FirstClick_ms MaxClick_ms Length arrow click"
  "BM_ScrollStepRalvanePage FirstStep_ms MaxStep_ms scroll step, Ralvane page"
  "BM_ScrollStepSelvanePage FirstStep_ms MaxStep_ms scroll step, Selvane page"
  "BM_MagnitudeSwitch FirstClick_ms MaxClick_ms Equal/Natural click"
  "BM_LengthBackToZero FirstClick_ms MaxClick_ms Length back to 0"
)
for Action in "${Actions[@]}"; do
  read -r Name FirstCounter MaxCounter What <<<"$Action"
  run_bench_processes "$WINDOW_BENCH" "^$Name/" "$Name"
  report "E. coli $What: mean $(bench_figure "$Name" "$Name" real_time all ms);" \
    "first after the open $(bench_figure "$Name" "$Name" "$FirstCounter" all ms);" \
    "slowest $(bench_figure "$Name" "$Name" "$MaxCounter" all ms)"
done
