#!/usr/bin/env bash
# The chart view in the window (ralvane_view_bench) on the E. coli genome and on human
# chromosome 20, on the Ralvane page (three-frame chart) and the Selvane page (whole-sequence
# chart): a Zoom In/Out step, Whole Walk and a pan step (the view moved by 24 x 16 pixels, as a
# pointer drag moves it), each until painted, at the Whole Walk view and at zoom 1; and the
# pointer read-out per pointer move over a grid of pixels across the box. Each genome's
# benchmarks run in $RALVANE_RUNS fresh processes (default 3); the file is opened once in each,
# untimed. The processes run under an address-space limit of $RALVANE_CHR20_LIMIT_MB
# (default 16384), once 2 GB of memory is available.
# Usage: bench/scripts/view_zoom.sh
source "$(dirname "$0")/lib.sh"
LIMIT_MB="${RALVANE_CHR20_LIMIT_MB:-16384}"
VIEW_BENCH="$BUILD_DIR/bench/app/ralvane_view_bench"

build_tree
make_work_folder

# Runs the genome's benchmarks and reports them; $1 is its benchmark name, $2 its packed file,
# $3 how the figures name it.
view_figures() {
  local Genome="$1" Packed="$2" Title="$3"
  if [[ ! -f "$DATA_DIR/$Packed" ]]; then
    report "$Title chart view: skipped, $DATA_DIR/$Packed is absent"
    return
  fi
  echo "== $Title: zoom, pan and pointer read-out in the window ($RUNS fresh processes;" \
    "$(load_note))"
  wait_for_memory 2048 || return 0
  (
    ulimit -v $((LIMIT_MB * 1024))
    run_bench_processes "$VIEW_BENCH" "/$Genome/" "$Genome"
  )
  local Page Action Name What View Tail Where Bench Figures
  for Page in Ralvane Selvane; do
    for Action in "ZoomStep Zoom In/Out step" "PanStep pan step"; do
      read -r Name What <<<"$Action"
      Figures=()
      for View in "WholeWalk at Whole Walk" "Zoom1 at zoom 1"; do
        read -r Tail Where <<<"$View"
        Bench="BM_$Name/$Genome/$Page/$Tail"
        Figures+=("$Where $(step_figures "$Bench" "$Genome")")
      done
      report "$Title $What, $Page page, until painted: ${Figures[0]}; ${Figures[1]}"
    done
    report "$Title Whole Walk, $Page page, until painted:" \
      "$(step_figures "BM_WholeWalk/$Genome/$Page" "$Genome")"
    for View in "WholeWalk at Whole Walk" "Zoom1 at zoom 1"; do
      read -r Tail Where <<<"$View"
      Name="BM_PointerReadout/$Genome/$Page/$Tail"
      report "$Title pointer read-out, $Page page $Where: mean per move" \
        "$(bench_figure "$Name" "$Genome" Call_us all us), with a walk point found" \
        "$(bench_figure "$Name" "$Genome" HitMean_us all us), slowest pixel" \
        "$(bench_figure "$Name" "$Genome" SlowestPixel_us all us)"
    done
  done
}

view_figures EColi E_coli_K12_MG1655.gbk.gz "E. coli"
view_figures Chr20 human_chr20.fa.gz chr20
