#!/usr/bin/env bash
# File, Open in the window of a file of nothing but line breaks (BM_OpenLineBreaks of
# ralvane_large_file_bench, which makes the file in a temporary folder): time and peak memory
# at 5 and 20 MB (RALVANE_LINE_BREAK_SIZES="5 20"), each in $RALVANE_RUNS fresh processes
# (default 3), and the 100 MB figures extrapolated from the two largest sizes. The 100 MB file itself is
# opened only when asked: bench/scripts/line_breaks.sh --full (or RALVANE_LINE_BREAKS_FULL=1).
#
# Guards, so that a slow or huge open cannot take a shared machine down: the open runs under an
# address-space limit of RALVANE_BENCH_MEMORY_LIMIT_MB (default 8192; the benchmark sets it
# around the open, and the process as a whole gets 1 GB more with ulimit -v), only once that
# much memory is available, and is stopped after RALVANE_LINE_BREAKS_TIMEOUT seconds (default
# 600). A size that fails is reported as not finished within those limits.
# Usage: bench/scripts/line_breaks.sh [--full]
source "$(dirname "$0")/lib.sh"
SIZES="${RALVANE_LINE_BREAK_SIZES:-5 20}"
if [[ "${1:-}" == --full || "${RALVANE_LINE_BREAKS_FULL:-0}" == 1 ]]; then
  SIZES="$SIZES 100"
fi
export RALVANE_BENCH_MEMORY_LIMIT_MB="${RALVANE_BENCH_MEMORY_LIMIT_MB:-8192}"
TIMEOUT="${RALVANE_LINE_BREAKS_TIMEOUT:-600}"

build_tree
make_work_folder

echo "== File, Open of a file of line breaks (limits: $RALVANE_BENCH_MEMORY_LIMIT_MB MB," \
  "$TIMEOUT s; $(load_note))"
Measured=()
for Size in $SIZES; do
  Failure=""
  for ((Run = 1; Run <= RUNS; Run++)); do
    wait_for_memory "$RALVANE_BENCH_MEMORY_LIMIT_MB" || continue
    Started=$(now_ns)
    if ! (
      ulimit -v $(((RALVANE_BENCH_MEMORY_LIMIT_MB + 1024) * 1024))
      RALVANE_BENCH_LINE_BREAKS_MB="$Size" timeout "$TIMEOUT" "$LARGE_FILE_BENCH" \
        --benchmark_filter="^BM_OpenLineBreaks/$Size/" \
        --benchmark_out="$WORK/breaks-$Size-$Run.json" --benchmark_out_format=json
    ) >"$WORK/breaks-$Size-$Run.log" 2>&1 || grep -q '"error_occurred": true' "$WORK/breaks-$Size-$Run.json"; then
      Failure="stopped after $(ms_since "$Started") ms: $(grep -m1 -iE 'error|killed|alloc' \
        "$WORK/breaks-$Size-$Run.log" || echo 'no message')"
      break # a size that fails once is not tried again
    fi
  done
  if [[ -n "$Failure" ]]; then
    report "$Size MB of line breaks, File, Open: did not finish within" \
      "$RALVANE_BENCH_MEMORY_LIMIT_MB MB and $TIMEOUT s ($Failure)"
    continue
  fi
  Time=$(bench_figure "BM_OpenLineBreaks/$Size" "breaks-$Size" real_time all ms)
  Peak=$(bench_figure "BM_OpenLineBreaks/$Size" "breaks-$Size" PeakRSS_MB all MB)
  if [[ "$Time" != - ]]; then
    report "$Size MB of line breaks, File, Open until both charts painted: $Time; peak memory $Peak"
    Measured+=("$Size ${Time%% *} ${Peak%% *}")
  fi
done

# The 100 MB figures from the two largest sizes measured: the time on the power law through
# them, the peak memory on the straight line (the window's own memory is the constant term).
if (( ${#Measured[@]} >= 2 )) && [[ ! " $SIZES " =~ " 100 " ]]; then
  read -r Size1 Time1 Peak1 <<<"${Measured[-2]}"
  read -r Size2 Time2 Peak2 <<<"${Measured[-1]}"
  report "100 MB of line breaks, extrapolated from $Size1 and $Size2 MB:" \
    "File, Open $($FIGURES power "$Size1" "$Time1" "$Size2" "$Time2" 100 ms);" \
    "peak memory $($FIGURES linear "$Size1" "$Peak1" "$Size2" "$Peak2" 100 MB)"
fi
