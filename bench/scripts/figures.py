#!/usr/bin/env python3
"""Summaries for the performance scripts, standard library only.

  figures.py stats UNIT VALUE...
      median, range and count of the values: "305 ms (271-1436 ms, 3 runs)".
  figures.py bench NAME FIELD WHICH UNIT JSON...
      one value per Google Benchmark run of NAME in the JSON files (--benchmark_out) and their
      stats. FIELD is real_time (in ms) or a counter's name. WHICH is first (repetition 0 of
      each file: the first run in a fresh process), later (the other repetitions) or all.
      Prints "-" when no run matched; a skipped run's error is printed to standard error.
  figures.py median VALUE...
      the median of the values.
  figures.py ratio NUMERATOR DENOMINATOR
      their quotient with two decimals.
  figures.py power SIZE1 VALUE1 SIZE2 VALUE2 SIZE UNIT
      VALUE at SIZE on the power law through the two points, and its exponent.
  figures.py linear SIZE1 VALUE1 SIZE2 VALUE2 SIZE UNIT
      VALUE at SIZE on the straight line through the two points, and its slope.
  figures.py vmstat FILE
      wall seconds and peak memory in MB from the output of /usr/bin/time -v.
"""

import json
import math
import re
import statistics
import sys


def fmt(value):
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def stats(unit, values):
    if not values:
        return "-"
    median = statistics.median(values)
    runs = f"{len(values)} run{'s' if len(values) != 1 else ''}"
    if len(values) == 1:
        return f"{fmt(median)} {unit} ({runs})"
    return f"{fmt(median)} {unit} ({fmt(min(values))}-{fmt(max(values))} {unit}, {runs})"


TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def bench_values(name, field, which, files):
    values = []
    for path in files:
        try:
            with open(path, encoding="utf-8") as handle:
                runs = json.load(handle).get("benchmarks", [])
        except (OSError, ValueError) as error:
            print(f"{path}: {error}", file=sys.stderr)
            continue
        for run in runs:
            run_name = run.get("run_name", run.get("name", ""))
            if run_name != name and not run_name.startswith(name + "/"):
                continue
            if run.get("run_type", "iteration") != "iteration":
                continue
            if run.get("error_occurred"):
                print(f"{name}: {run.get('error_message', 'error')}", file=sys.stderr)
                continue
            repetition = run.get("repetition_index", 0)
            if (which == "first" and repetition != 0) or (which == "later" and repetition == 0):
                continue
            if field == "real_time":
                values.append(run["real_time"] * TO_MS[run.get("time_unit", "ns")])
            elif field in run:
                values.append(float(run[field]))
    return values


def vmstat(path):
    wall = peak = None
    with open(path, encoding="utf-8", errors="replace") as handle:
        for line in handle:
            found = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", line)
            if found:
                hours = int(found.group(1) or 0)
                wall = hours * 3600 + int(found.group(2)) * 60 + float(found.group(3))
            found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", line)
            if found:
                peak = int(found.group(1)) / 1024
    return wall, peak


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "stats":
        print(stats(argv[2], [float(value) for value in argv[3:]]))
    elif command == "bench":
        name, field, which, unit = argv[2:6]
        print(stats(unit, bench_values(name, field, which, argv[6:])))
    elif command == "median":
        print(statistics.median(float(value) for value in argv[2:]))
    elif command == "ratio":
        numerator, denominator = float(argv[2]), float(argv[3])
        print(f"{numerator / denominator:.2f}" if denominator > 0 else "-")
    elif command == "power":
        size1, value1, size2, value2, size = (float(value) for value in argv[2:7])
        exponent = math.log(value2 / value1) / math.log(size2 / size1)
        print(f"{fmt(value2 * (size / size2) ** exponent)} {argv[7]} (exponent {exponent:.2f})")
    elif command == "linear":
        size1, value1, size2, value2, size = (float(value) for value in argv[2:7])
        slope = (value2 - value1) / (size2 - size1)
        print(f"{fmt(value2 + slope * (size - size2))} {argv[7]} (slope {slope:.2f})")
    elif command == "vmstat":
        wall, peak = vmstat(argv[2])
        print(f"{wall if wall is not None else '-'} {peak if peak is not None else '-'}")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
