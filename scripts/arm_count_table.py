#!/usr/bin/env python3
"""Prints what scripts/arm-count counted: instructions per thumbnail, ours against libavcodec's, and a profile.

usage: arm_count_table.py WORK ROUNDS [PROFILE]"""
import bisect
import collections
import math
import subprocess
import sys
from pathlib import Path

TOP_FUNCTIONS = 15
work = Path(sys.argv[1])
ROUNDS = int(sys.argv[2])  # the jobs between the marks
profile = sys.argv[3] if len(sys.argv) > 3 else ""


def instructions(key):
    """Instructions of one thumbnail, or None where the run failed."""
    lines = (work / "counts" / key).read_text().splitlines() if (work / "counts" / key).exists() else []
    counted = [int(line.split()[1]) for line in lines if line.startswith("instructions ")]
    return counted[0] / ROUNDS if counted and "failed" not in lines else None


def picture_difference(name):
    """The mean absolute difference of the two RGBA thumbnails' bytes, from 0 to 255."""
    ours, theirs = ((work / "pictures" / f"{side}.{name}.rgba").read_bytes() for side in ("ours", "libavcodec"))
    return sum(abs(a - b) for a, b in zip(ours, theirs)) / len(ours)


def print_table():
    """Prints the rows; false when a run failed."""
    print(f"| {'stream':30} | ours, M | libavcodec, M | ratio | picture difference |")
    print("|---|--:|--:|--:|--:|")
    own = []
    succeeded = True
    for line in (work / "streams").read_text().splitlines():
        name, width, height, kind = line.split()
        ours, theirs = instructions(f"ours.{name}"), instructions(f"libavcodec.{name}")
        row = f"{name} {width}x{height}"
        if ours is None or theirs is None:
            print(f"| {row:30} | failed: see {work}/logs |")
            succeeded = False
            continue
        print(f"| {row:30} | {ours / 1e6:7.2f} | {theirs / 1e6:13.2f} | {ours / theirs:5.3f} | "
              f"{picture_difference(name):18.2f} |")
        if kind == "own":
            own.append((ours / theirs, name))
    if own:
        mean = math.exp(sum(math.log(ratio) for ratio, _ in own) / len(own))
        worst = max(own)
        print(f"\nGeometric mean of the {len(own)} rows of the library's own decoders: {mean:.3f}; "
              f"the highest, {worst[1]}: {worst[0]:.3f}")
    return succeeded


def symbols(path, cache={}):
    """The functions of an object, by address: (starts, [(start, size, name)])."""
    if path not in cache:
        for options in (["-n", "-S", "-C", "--defined-only"], ["-D", "-n", "-S", "-C", "--defined-only"]):
            text = subprocess.run(["arm-linux-gnueabihf-nm", *options, path], capture_output=True, text=True).stdout
            # A Thumb function's address has its lowest bit set.
            rows = sorted((int(address, 16) & ~1, int(size, 16), name) for address, size, kind, name in
                          (line.split(" ", 3) for line in text.splitlines() if line.count(" ") >= 3)
                          if kind in "tTwWiI")
            if rows:  # a stripped object has its dynamic symbols only
                break
        cache[path] = ([row[0] for row in rows], rows)
    return cache[path]


def functions(key):
    """Instructions by (object, function). A stripped object's inner functions show as "(after NAME)"."""
    segments = sorted((int(start, 16), int(end, 16), int(bias, 16), path) for start, end, bias, path in
                      (line.split(maxsplit=4)[1:] for line in (work / "logs" / key).read_text().splitlines()
                       if line.startswith("segment ")))
    starts, counts = [segment[0] for segment in segments], collections.Counter()
    for line in (work / "counts" / key).read_text().splitlines():
        if line.startswith(("instructions", "failed")):
            continue
        address, n = int(line.split()[0], 16), int(line.split()[1])
        i = bisect.bisect_right(starts, address) - 1
        if i < 0 or address >= segments[i][1]:
            counts["?", "?"] += n
            continue
        _, _, bias, path = segments[i]
        addresses, rows = symbols(path)
        j = bisect.bisect_right(addresses, address - bias) - 1
        name = "?" if j < 0 else rows[j][2] if address - bias < rows[j][0] + rows[j][1] else f"(after {rows[j][2]})"
        counts[Path(path).name, name[:90]] += n
    return counts


def print_profile():
    for side in ("ours", "libavcodec"):
        counts = functions(f"{side}.{profile}")
        total = sum(counts.values())
        print(f"\n{profile}, {side}: {total / ROUNDS / 1e6:.2f} M instructions a thumbnail\n")
        print("| M | share | object | function |")
        print("|--:|--:|---|---|")
        for (obj, function), n in counts.most_common(TOP_FUNCTIONS):
            print(f"| {n / ROUNDS / 1e6:.2f} | {100 * n / total:.1f}% | {obj} | `{function}` |")


succeeded = print_table()
if profile:
    print_profile()
sys.exit(0 if succeeded else 1)
