#!/usr/bin/python3
"""The comparison for ralvane-export: one simplified walk of a GenBank file, drawn with
Biopython, NumPy and matplotlib and saved as SVG.

Usage: python_walk.py INPUT.gbk OUTPUT.svg [POINTS]

Reads the first record with Bio.SeqIO, walks the whole sequence with NumPy (A left, T and U
right, C up, G down, with the Natural steps 1, 2, 4 and 3; any other letter stays put), keeps
every k-th vertex (and the last) so that about POINTS remain (default 20000), and saves the line
with matplotlib as SVG.
"""

import sys

import matplotlib

matplotlib.use("svg")

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from Bio import SeqIO  # noqa: E402


def step_tables():
    dx = np.zeros(256, dtype=np.int64)
    dy = np.zeros(256, dtype=np.int64)
    for letters, x, y in (("Aa", -1, 0), ("TtUu", 2, 0), ("Cc", 0, 4), ("Gg", 0, -3)):
        for letter in letters:
            dx[ord(letter)] = x
            dy[ord(letter)] = y
    return dx, dy


def main():
    source, target = sys.argv[1], sys.argv[2]
    points = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    record = next(SeqIO.parse(source, "genbank"))
    codes = np.frombuffer(bytes(record.seq), dtype=np.uint8)
    dx, dy = step_tables()
    x = np.concatenate(([0], np.cumsum(dx[codes])))
    y = np.concatenate(([0], np.cumsum(dy[codes])))
    every = max(1, len(x) // points)
    keep = np.arange(0, len(x), every)
    if keep[-1] != len(x) - 1:
        keep = np.append(keep, len(x) - 1)
    figure, axes = plt.subplots(figsize=(10, 8))
    axes.plot(x[keep], y[keep], linewidth=0.5, color="black")
    axes.axhline(0, linewidth=0.5, color="gray")
    axes.axvline(0, linewidth=0.5, color="gray")
    axes.set_aspect("equal")
    figure.savefig(target, format="svg")
    print(f"{len(codes)} letters, {len(keep)} of {len(x)} vertices drawn", file=sys.stderr)


if __name__ == "__main__":
    main()
