#!/usr/bin/env bash
# Every figure of the README's Performance table: builds the Release tree with benchmarks
# (build/bench, or $RALVANE_BUILD_DIR), then runs each measurement script in turn and prints
# the figures again at the end. Each figure is measured in fresh processes, $RALVANE_RUNS times
# (default 3; 5 for the comparison with Python), and given as the median with its range.
#
# Takes about 12 minutes and needs up to 8 GB of free memory (the chromosome 20 open).
# Usage: bench/scripts/performance.sh [--full]
#   --full  also opens the 100 MB file of line breaks (see line_breaks.sh for its limits)
source "$(dirname "$0")/lib.sh"
Scripts="$RALVANE_ROOT/bench/scripts"

build_tree
need_time
need_python_packages
RALVANE_RESULTS="$(mktemp "${TMPDIR:-/tmp}/ralvane-figures.XXXXXX")"
export RALVANE_RESULTS
trap 'rm -f "$RALVANE_RESULTS"' EXIT

echo "Ralvane performance figures, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo) GB; $(load_note)"
echo "Tree: $BUILD_DIR ($(git -C "$RALVANE_ROOT" rev-parse --short HEAD 2>/dev/null || echo '?')" \
  "$(git -C "$RALVANE_ROOT" status --porcelain 2>/dev/null | grep -q . && echo 'with changes')"")"
echo

bash "$Scripts/window_ecoli.sh"
bash "$Scripts/export_vs_python.sh"
bash "$Scripts/export_extremes.sh"
bash "$Scripts/export_skew.sh"
bash "$Scripts/export_walk_data.sh"
bash "$Scripts/export_figure.sh"
bash "$Scripts/chr20_open.sh"
bash "$Scripts/chr20_export.sh"
bash "$Scripts/chr20_paint.sh"
bash "$Scripts/view_zoom.sh"
bash "$Scripts/view_user.sh"
bash "$Scripts/line_breaks.sh" "$@"
bash "$Scripts/hostile_open.sh"

echo
echo "== All figures ($(load_note))"
cat "$RALVANE_RESULTS"
