#!/usr/bin/env bash
# ralvane-export of the default chart (the three-frame chart File, Save writes) of the E. coli
# genome to an SVG file, against Biopython + NumPy + matplotlib drawing one simplified walk of
# the same file (python_walk.py), taken in turns in one run, $RALVANE_RUNS times each (default
# 5 here). Each is timed as a whole process, start-up included, reading the same unpacked file;
# the figure is the ratio of the medians (how many times faster ralvane-export is).
# Usage: bench/scripts/export_vs_python.sh
source "$(dirname "$0")/lib.sh"
RUNS="${RALVANE_RUNS:-5}"

build_tree
need_python_packages
make_work_folder
if [[ ! -f "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ]]; then
  report "E. coli export against Python: skipped, $DATA_DIR/E_coli_K12_MG1655.gbk.gz is absent"
  exit 0
fi

echo "== E. coli: ralvane-export against Biopython + NumPy + matplotlib ($RUNS runs each; $(load_note))"
zcat "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" >"$WORK/E_coli_K12_MG1655.gbk"

Ours=()
Theirs=()
for ((Run = 1; Run <= RUNS; Run++)); do
  Start=$(now_ns)
  "$EXPORTER" "$WORK/E_coli_K12_MG1655.gbk" "$WORK/ralvane.svg"
  Ours+=("$(ms_since "$Start")")
  Start=$(now_ns)
  "$PYTHON" "$RALVANE_ROOT/bench/scripts/python_walk.py" "$WORK/E_coli_K12_MG1655.gbk" \
    "$WORK/python.svg" 2>/dev/null
  Theirs+=("$(ms_since "$Start")")
  OurSize=$(stat -c %s "$WORK/ralvane.svg")
  TheirSize=$(stat -c %s "$WORK/python.svg")
  rm -f "$WORK/ralvane.svg" "$WORK/python.svg"
done

report "E. coli ralvane-export, default chart to SVG ($((OurSize / 1000000)) MB):" \
  "$($FIGURES stats ms "${Ours[@]}")"
report "E. coli Biopython + NumPy + matplotlib, one simplified walk to SVG ($((TheirSize / 1000)) kB):" \
  "$($FIGURES stats ms "${Theirs[@]}")"
report "E. coli ralvane-export is" \
  "$($FIGURES ratio "$($FIGURES median "${Theirs[@]}")" "$($FIGURES median "${Ours[@]}")")" \
  "times faster (ratio of the medians)"
