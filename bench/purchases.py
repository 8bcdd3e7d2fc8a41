#!/usr/bin/env python3
"""Purchases with a long bill: time per purchase and memory per bill line.

Runs bench_purchases once per bill size, each in a fresh process (the total and the view carry
over between purchases), with the bill's list on screen. The time of a purchase at the largest
size is compared with the time at an empty bill, measured in the same run.
"""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_process import BenchError, run_program  # noqa: E402

NAME = "purchases"
TARGETS = ("bench_purchases",)
DEFAULT_LINES = (0, 100_000, 1_000_000)
DEFAULT_CLICKS = 2000
TIME_TARGET = 1.5
# Generous: a slow purchase at a million lines is exactly what this measures.
RUN_TIMEOUT_SECONDS = 1800


def run_once(bin_dir, lines, clicks, bill_shown, runtime_dir):
    path = os.path.join(bin_dir, "bench_purchases")
    argv = [path, str(lines), str(clicks)] + ([] if bill_shown else ["--bill-hidden"])
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime_dir)
    env.pop("DISPLAY", None)
    output = run_program(argv, env, RUN_TIMEOUT_SECONDS,
                         f"bench_purchases {lines} {clicks}")
    figures = {}
    for line in output.splitlines():
        if line.startswith("lines="):
            for pair in line.split():
                key, value = pair.split("=", 1)
                figures[key] = float(value)
    if not figures:
        raise BenchError(f"bench_purchases printed no figures: {output!r}")
    return figures


def measure(bin_dir, lines=DEFAULT_LINES, clicks=DEFAULT_CLICKS, bill_shown=True,
            progress=None):
    """Returns {"runs": [figures per size], "time_ratio": ..., "bytes_per_line": ...}."""
    lines = sorted(set(lines))
    if lines[0] != 0 or len(lines) < 2:
        raise BenchError("the sizes must include 0 and a larger one")
    runs = []
    with tempfile.TemporaryDirectory(prefix="clubdesk-bench-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        for size in lines:
            if progress:
                progress(f"purchases: {clicks} at {size} lines")
            runs.append(run_once(bin_dir, size, clicks, bill_shown, runtime_dir))
    empty, largest = runs[0], runs[-1]
    return {
        "runs": runs,
        "clicks": clicks,
        "bill_shown": bill_shown,
        "time_ratio": largest["us_per_purchase"] / empty["us_per_purchase"],
        # Across processes: what a bill of that size adds to the program as a whole.
        "bytes_per_line": (largest["rss_after_fill_kib"] - empty["rss_after_fill_kib"]) * 1024
        / largest["lines"],
        # Within the largest run: its resident set before and after the bill was filled.
        "bytes_per_line_in_process": (largest["rss_after_fill_kib"]
                                      - largest["rss_before_fill_kib"]) * 1024 / largest["lines"],
    }


def run_all(build_dir, args):
    return measure(os.path.join(build_dir, "bench"), clicks=args.clicks,
                   progress=lambda text: print(text, file=sys.stderr))


def missed(result):
    """The target missed, as a line of text, if it was."""
    ratio = result["time_ratio"]
    return [f"purchase time at the largest bill: {ratio:.2f}x > {TIME_TARGET}x"] \
        if ratio > TIME_TARGET else []


def add_arguments(parser):
    parser.add_argument("--clicks", type=int, default=DEFAULT_CLICKS,
                        help="purchases timed at each bill size")


def check_arguments(parser, args):
    if args.clicks <= 0:
        parser.error("--clicks must be positive")


def print_table(result, out=sys.stdout):
    shown = "shown" if result["bill_shown"] else "hidden"
    print(f"purchases ({result['clicks']} clicks, bill list {shown})", file=out)
    print(f"{'lines':>10} {'us/purchase':>12} {'handler':>9} {'events':>9} {'vs 0':>8}"
          f" {'RSS after fill':>15}", file=out)
    base = result["runs"][0]["us_per_purchase"]
    for run in result["runs"]:
        print(f"{int(run['lines']):>10} {run['us_per_purchase']:>12.1f}"
              f" {run['us_in_handler']:>9.1f} {run['us_in_event_loop']:>9.1f}"
              f" {run['us_per_purchase'] / base:>7.2f}x"
              f" {run['rss_after_fill_kib'] / 1024:>11.1f} MiB", file=out)
    ratio = result["time_ratio"]
    largest = int(result["runs"][-1]["lines"])
    print(f"time at {largest} vs 0 lines: {ratio:.2f}x (target {TIME_TARGET:.1f}x: "
          f"{'ok' if ratio <= TIME_TARGET else 'MISSED'})", file=out)
    print(f"memory per bill line: {result['bytes_per_line']:.1f} B across processes, "
          f"{result['bytes_per_line_in_process']:.1f} B within the {largest}-line run", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", required=True, help="folder holding bench_purchases")
    parser.add_argument("--clicks", type=int, default=DEFAULT_CLICKS)
    parser.add_argument("--lines", type=int, nargs="+", default=list(DEFAULT_LINES))
    parser.add_argument("--bill-hidden", action="store_true",
                        help="leave the bill page closed (the list is then not drawn)")
    args = parser.parse_args()
    try:
        result = measure(args.bin_dir, args.lines, args.clicks, not args.bill_hidden,
                         progress=lambda text: print(text, file=sys.stderr))
    except BenchError as error:
        print(f"purchases: {error}", file=sys.stderr)
        return 1
    print_table(result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
