#!/usr/bin/env bash
# The chart view as a user meets it: the real window on an X server (Xvfb, the xcb platform, so
# every step includes handing the picture to the server), 1475 x 890, with View, Extremes and
# Frame Colours on, on human chromosome 20 and on E. coli: a Zoom In/Out step, a Ctrl + wheel
# step and a pan step at the Whole Walk view, each until painted and taken by the server
# (ralvane_view_bench under RALVANE_BENCH_VIEW_SIZE and RALVANE_BENCH_VIEW_OPTIONS). Each genome
# runs in $RALVANE_RUNS fresh processes (default 3).
# Usage: bench/scripts/window_zoom_x11.sh
source "$(dirname "$0")/lib.sh"
VIEW_BENCH="$BUILD_DIR/bench/app/ralvane_view_bench"
SIZE="${RALVANE_BENCH_VIEW_SIZE:-1475x890}"
OPTIONS="${RALVANE_BENCH_VIEW_OPTIONS:-extremes,colours}"

build_tree
command -v xvfb-run >/dev/null || apt_install xvfb xauth
make_work_folder
# The benchmark in a fresh X server of its own, at a screen larger than the window.
cat >"$WORK/x11-view-bench" <<WRAPPER
#!/usr/bin/env bash
exec xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb \\
  RALVANE_BENCH_VIEW_SIZE="$SIZE" RALVANE_BENCH_VIEW_OPTIONS="$OPTIONS" "$VIEW_BENCH" "\$@"
WRAPPER
chmod +x "$WORK/x11-view-bench"

x11_figures() {
  local Genome="$1" Packed="$2" Title="$3"
  if [[ ! -f "$DATA_DIR/$Packed" ]]; then
    report "$Title in the window on X: skipped, $DATA_DIR/$Packed is absent"
    return
  fi
  echo "== $Title: zoom, wheel and pan steps in a $SIZE window on Xvfb with $OPTIONS" \
    "($RUNS fresh processes; $(load_note))"
  wait_for_memory 2048 || return 0
  run_bench_processes "$WORK/x11-view-bench" "(Zoom|Wheel|Pan)Step/$Genome/.*/WholeWalk" "$Genome"
  local Page Action Name What Bench
  for Page in Ralvane Selvane; do
    for Action in "ZoomStep Zoom In/Out step" "WheelStep Ctrl+wheel step" "PanStep pan step"; do
      read -r Name What <<<"$Action"
      Bench="BM_$Name/$Genome/$Page/WholeWalk"
      report "$Title $What on X, $Page page at Whole Walk: $(step_figures "$Bench" "$Genome")"
    done
  done
}

x11_figures Chr20 human_chr20.fa.gz chr20
x11_figures EColi E_coli_K12_MG1655.gbk.gz "E. coli"
