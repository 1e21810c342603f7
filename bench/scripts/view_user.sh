#!/usr/bin/env bash
# The chart view as a user had it: a 1600 x 1000 screen with the window as large (offscreen,
# RALVANE_BENCH_SCREEN and RALVANE_BENCH_VIEW_SIZE), View, Extremes, Frame Colours and Features
# on, E. coli (whose GenBank features are drawn along the walks) and human chromosome 20, on the
# Ralvane and Selvane pages: a Zoom In/Out step, a Ctrl + wheel notch, Whole Walk, a pan step,
# and a run of twelve Zoom In steps from the Whole Walk view and back (every zoom between), each
# until painted, at the Whole Walk view and at zoom 1. Each genome runs in $RALVANE_RUNS fresh
# processes (default 3).
# Usage: bench/scripts/view_user.sh
source "$(dirname "$0")/lib.sh"
VIEW_BENCH="$BUILD_DIR/bench/app/ralvane_view_bench"
SCREEN="${RALVANE_BENCH_SCREEN:-1600x1000}"
OPTIONS="${RALVANE_BENCH_VIEW_OPTIONS:-extremes,colours,features}"

build_tree
make_work_folder

user_figures() {
  local Genome="$1" Packed="$2" Title="$3"
  if [[ ! -f "$DATA_DIR/$Packed" ]]; then
    report "$Title as the user had it: skipped, $DATA_DIR/$Packed is absent"
    return
  fi
  echo "== $Title: a $SCREEN screen and window, $OPTIONS ($RUNS fresh processes; $(load_note))"
  wait_for_memory 2048 || return 0
  RALVANE_BENCH_SCREEN="$SCREEN" RALVANE_BENCH_VIEW_SIZE="$SCREEN" \
    RALVANE_BENCH_VIEW_OPTIONS="$OPTIONS" QT_QPA_PLATFORM=offscreen \
    run_bench_processes "$VIEW_BENCH" "BM_(ZoomStep|WheelStep|PanStep|WholeWalk|ZoomRun)/$Genome/" \
    "$Genome"
  local Page Action Name What View Tail Where Figures
  for Page in Ralvane Selvane; do
    for Action in "ZoomStep Zoom In/Out step" "WheelStep Ctrl+wheel step" "PanStep pan step"; do
      read -r Name What <<<"$Action"
      Figures=()
      for View in "WholeWalk at Whole Walk" "Zoom1 at zoom 1"; do
        read -r Tail Where <<<"$View"
        Figures+=("$Where $(step_figures "BM_$Name/$Genome/$Page/$Tail" "$Genome")")
      done
      report "$Title $What, $Page page: ${Figures[0]}; ${Figures[1]}"
    done
    report "$Title Whole Walk, $Page page: $(step_figures "BM_WholeWalk/$Genome/$Page" "$Genome")"
    report "$Title twelve Zoom In steps and back, $Page page:" \
      "$(step_figures "BM_ZoomRun/$Genome/$Page" "$Genome")"
  done
}

user_figures EColi E_coli_K12_MG1655.gbk.gz "E. coli"
user_figures Chr20 human_chr20.fa.gz chr20
