#!/usr/bin/env bash
# ralvane-export --figure of E. coli (the three frames as svg and pdf, the whole sequence with
# Equal magnitudes as svg) and of human chromosome 20 (the three frames as svg): each file's
# size and the time of the whole process, $RALVANE_RUNS runs each (default 3). Then how long each
# file takes to show, where the programs are installed (scripts/deps.sh test installs them):
# pdftoppm -r 150 for the pdf, rsvg-convert for the svg at 1188 pixels wide (4 a millimetre), and
# headless Chromium, timed inside a page from loading the svg until it is drawn onto a canvas 1188
# pixels wide and read back (the browser's start-up left out). Then the figure alone, ralvane_figure_bench (BM_WalkFigureOfEColi, the layout with
# the walks thinned, counter Points; BM_FigureSvgOfEColi, with the SVG written, counter MB).
# Usage: bench/scripts/export_figure.sh
source "$(dirname "$0")/lib.sh"
FIGURE_BENCH="$BUILD_DIR/bench/charts/ralvane_figure_bench"

build_tree
make_work_folder
echo "== ralvane-export --figure ($RUNS runs each; $(load_note))"

# Exports the figure $2 (a file name in $WORK) of $1 with the options after them, $RUNS times,
# and reports its size and the times.
export_figure() {
  local Input="$1" Name="$2" Run Start
  shift 2
  local Times=()
  for ((Run = 1; Run <= RUNS; Run++)); do
    Start=$(now_ns)
    "$EXPORTER" --figure "$@" "$Input" "$WORK/$Name"
    Times+=("$(ms_since "$Start")")
  done
  report "ralvane-export --figure $* $(basename "$Input") to $Name, $(($(stat -c %s \
    "$WORK/$Name") / 1000)) kB:" "$($FIGURES stats ms "${Times[@]}")"
}

# Reports how long the command after $1 (a description) takes, $RUNS runs.
time_showing() {
  local What="$1" Run Start
  shift
  local Times=()
  for ((Run = 1; Run <= RUNS; Run++)); do
    Start=$(now_ns)
    "$@" >/dev/null 2>&1
    Times+=("$(ms_since "$Start")")
  done
  report "$What: $($FIGURES stats ms "${Times[@]}")"
}

# The milliseconds headless Chromium takes from loading the svg $1 (in $WORK) until it has drawn
# it onto a canvas 1188 pixels wide and read a pixel back, as the page measures them.
chromium_drawing_ms() {
  cat >"$WORK/page.html" <<PAGE
<!DOCTYPE html><html><body><script>
const Start = performance.now();
const Picture = new Image();
Picture.onload = () => {
  const Canvas = document.createElement('canvas');
  Canvas.width = 1188;
  Canvas.height = Math.round(1188 * Picture.naturalHeight / Picture.naturalWidth);
  const Context = Canvas.getContext('2d');
  Context.drawImage(Picture, 0, 0, Canvas.width, Canvas.height);
  Context.getImageData(0, 0, 1, 1);
  document.body.textContent = 'drawn in ' + Math.round(performance.now() - Start) + ' ms';
};
Picture.src = '$1';
</script></body></html>
PAGE
  chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
    --user-data-dir="$WORK/profile" --dump-dom "file://$WORK/page.html" 2>/dev/null |
    sed -n 's/.*drawn in \([0-9]*\) ms.*/\1/p'
}

Shown=()
if [[ -f "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ]]; then
  export_figure "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ecoli.svg
  export_figure "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ecoli.pdf
  export_figure "$DATA_DIR/E_coli_K12_MG1655.gbk.gz" ecoli-whole.svg --chart selvane \
    --magnitude equal
  Shown+=(ecoli.svg ecoli-whole.svg)
  if command -v pdftoppm >/dev/null; then
    time_showing "pdftoppm -r 150 ecoli.pdf" pdftoppm -r 150 -png -singlefile "$WORK/ecoli.pdf" \
      "$WORK/shown"
  fi
else
  report "E. coli ralvane-export --figure: skipped, $DATA_DIR/E_coli_K12_MG1655.gbk.gz is absent"
fi
if [[ -f "$DATA_DIR/human_chr20.fa.gz" ]]; then
  export_figure "$DATA_DIR/human_chr20.fa.gz" chr20.svg
  Shown+=(chr20.svg)
else
  report "chr20 ralvane-export --figure: skipped, $DATA_DIR/human_chr20.fa.gz is absent"
fi
for Svg in "${Shown[@]}"; do
  if command -v rsvg-convert >/dev/null; then
    time_showing "rsvg-convert $Svg" rsvg-convert -b white -w 1188 "$WORK/$Svg" -o "$WORK/shown.png"
  fi
done
if command -v chromium >/dev/null; then
  for Svg in "${Shown[@]}"; do
    Times=()
    for ((Run = 1; Run <= RUNS; Run++)); do
      Times+=("$(chromium_drawing_ms "$Svg")")
    done
    report "Chromium drawing $Svg: $($FIGURES stats ms "${Times[@]}")"
  done
fi

run_bench_processes "$FIGURE_BENCH" '^BM_(WalkFigure|FigureSvg)OfEColi' figure
for Whole in 0 1; do
  report "E. coli WalkFigure, whole:$Whole:" \
    "$(bench_figure "BM_WalkFigureOfEColi/whole:$Whole" figure real_time all ms)," \
    "$(bench_figure "BM_WalkFigureOfEColi/whole:$Whole" figure Points all points)"
  report "E. coli WalkFigure and its SVG, whole:$Whole:" \
    "$(bench_figure "BM_FigureSvgOfEColi/whole:$Whole" figure real_time all ms)," \
    "$(bench_figure "BM_FigureSvgOfEColi/whole:$Whole" figure MB all MB)"
done
