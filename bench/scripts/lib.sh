# shellcheck shell=bash disable=SC2034 # (its variables are used by the scripts that source it)
# Shared by the performance scripts; source it, do not run it.
#
# Settings (environment):
#   RALVANE_BUILD_DIR  the Release tree with benchmarks (default build/bench)
#   RALVANE_DATA_DIR   the shared sequence files (default ../shared/data beside the repository)
#   RALVANE_RUNS       how many fresh processes each figure is measured in (default 3)
#   RALVANE_RESULTS    a file each script appends its figures to (performance.sh sets it)
#   RALVANE_SKIP_BUILD set to 1 to use the tree as it is, without building it first

set -euo pipefail

RALVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${RALVANE_BUILD_DIR:-$RALVANE_ROOT/build/bench}"
DATA_DIR="${RALVANE_DATA_DIR:-$RALVANE_ROOT/../shared/data}"
RUNS="${RALVANE_RUNS:-3}"
PYTHON=/usr/bin/python3
FIGURES="$PYTHON $RALVANE_ROOT/bench/scripts/figures.py"

WINDOW_BENCH="$BUILD_DIR/bench/app/ralvane_window_bench"
LARGE_FILE_BENCH="$BUILD_DIR/bench/app/ralvane_large_file_bench"
SURFACE_BENCH="$BUILD_DIR/bench/surface/surface_bench"
EXPORTER="$BUILD_DIR/tools/ralvane-export"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# Configures and builds the Release tree with benchmarks, as the README shows, unless
# RALVANE_SKIP_BUILD=1 or a caller built it already in this run.
build_tree() {
  if [[ "${RALVANE_SKIP_BUILD:-0}" == 1 ]]; then
    return
  fi
  if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    cmake -S "$RALVANE_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DRALVANE_BUILD_BENCH=ON >&2
  fi
  cmake --build "$BUILD_DIR" >&2
  export RALVANE_SKIP_BUILD=1
}

# Installs Debian packages, as scripts/deps.sh does.
apt_install() {
  local Sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then
    Sudo=(sudo)
  fi
  echo "Installing: $*" >&2
  "${Sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q >&2
  "${Sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q \
    --no-install-recommends install "$@" >&2
}

# /usr/bin/time (Debian package "time") for wall time and peak memory of a process.
need_time() {
  if [[ ! -x /usr/bin/time ]]; then
    apt_install time
  fi
}

# Biopython, NumPy and matplotlib from Debian for the comparison.
need_python_packages() {
  if ! "$PYTHON" -c 'import Bio, numpy, matplotlib' 2>/dev/null; then
    apt_install python3-biopython python3-matplotlib python3-numpy
  fi
}

# Memory the kernel can still hand out, in MB.
available_mb() {
  awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo
}

# Waits up to 3 minutes for $1 MB of available memory (other work on the machine may be using
# it for a while). Fails, with a note, when it does not come.
wait_for_memory() {
  local Needed="$1" Waited=0
  while (( $(available_mb) < Needed )); do
    if (( Waited >= 180 )); then
      echo "only $(available_mb) MB of memory available, $Needed MB needed: not measured" >&2
      return 1
    fi
    sleep 5
    Waited=$((Waited + 5))
  done
}

# The load of the machine, to judge how noisy the figures are.
load_note() {
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg), $(available_mb) MB available"
}

# Prints a figure and appends it to $RALVANE_RESULTS.
report() {
  echo "$*"
  if [[ -n "${RALVANE_RESULTS:-}" ]]; then
    echo "$*" >>"$RALVANE_RESULTS"
  fi
}

# Nanoseconds since the epoch.
now_ns() {
  date +%s%N
}

# Milliseconds since $1, a time of now_ns.
ms_since() {
  echo $((($(now_ns) - $1) / 1000000))
}

# A temporary folder removed when the script ends; its path is in $WORK.
make_work_folder() {
  WORK="$(mktemp -d "${TMPDIR:-/tmp}/ralvane-perf.XXXXXX")"
  trap 'rm -rf "$WORK"' EXIT
}

# Runs a window or surface benchmark binary $1 with filter $2 in $RUNS fresh processes, one
# JSON file each in $WORK named $3-N.json; further arguments go to the benchmark.
run_bench_processes() {
  local Binary="$1" Filter="$2" Stem="$3"
  shift 3
  local Run
  for ((Run = 1; Run <= RUNS; Run++)); do
    "$Binary" --benchmark_filter="$Filter" --benchmark_out="$WORK/$Stem-$Run.json" \
      --benchmark_out_format=json "$@" >"$WORK/$Stem-$Run.log" 2>&1 ||
      echo "$Binary ($Filter) failed, see its output:" "$(tail -3 "$WORK/$Stem-$Run.log")" >&2
  done
}

# The summary of one field of benchmark $1 over the JSON files of run_bench_processes $2.
bench_figure() {
  local Name="$1" Stem="$2" Field="$3" Which="$4" Unit="$5"
  $FIGURES bench "$Name" "$Field" "$Which" "$Unit" "$WORK/$Stem"-*.json
}

# The mean step of benchmark $1 over the processes of run_bench_processes $2, then its slowest
# step: "<mean>, slowest <slowest>".
step_figures() {
  echo "$(bench_figure "$1" "$2" real_time all ms), slowest $(bench_figure "$1" "$2" MaxStep_ms all ms)"
}
