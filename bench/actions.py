#!/usr/bin/env python3
"""Input to frame for every action: median and 99th percentile, against one 60 Hz frame.

Runs bench_actions: each window's first opening (and the first info text and exit question)
in fresh runs, each run opening every window for the first time in a turning order, then every
action again and again in one run; each with an empty bill and with a bill of a million lines,
offscreen and under a private Xvfb with no window manager. A sample runs from the click or key
delivered to the control to the end of the paint of every window the action changed (for the
exit question, of the box's first paint). bench_actions_floor, Qt alone, shows what a window's
first opening costs Qt itself.
"""

import argparse
import math
import os
import shutil
import statistics
import sys

sys.dont_write_bytecode = True  # leave no cache files in the source tree
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH_DIR)
sys.path.insert(0, os.path.join(os.path.dirname(BENCH_DIR), "tests", "support"))
import xsession  # noqa: E402
from bench_process import BenchError, run_program  # noqa: E402

PROGRAM = "bench_actions"
# Qt alone: a bare window of a page's size shown for the first time, as a page is.
FLOOR_PROGRAM = "bench_actions_floor"
TARGET_MS = 1000 / 60
DEFAULT_REPETITIONS = 200
DEFAULT_FRESH_RUNS = 30
BILL_LINES = (0, 1_000_000)
# What a run builds the first time it is needed; every other action costs the same each time.
FIRST_ACTIONS = ("open-Form2", "open-Form3", "open-Form4", "open-Form5", "open-Form7",
                 "open-Form8", "open-Form10", "open-Form11", "open-Form12", "info-shown",
                 "exit-question")
# A fresh run takes well under a second, the repeated actions a few minutes.
RUN_TIMEOUT_SECONDS = 1800


def run_bench(bin_dir, args, env, program=PROGRAM):
    """Runs the program; returns what it printed."""
    return run_program([os.path.join(bin_dir, program), *args], env, RUN_TIMEOUT_SECONDS,
                       " ".join([program, *map(str, args)]))


def ready_of(output):
    """How long after the main window's first frame the run went idle, in ms."""
    return [float(line.split("=", 1)[1]) for line in output.splitlines()
            if line.startswith("ready ")]


def samples_of(output):
    samples = []
    for line in output.splitlines():
        if not line.startswith("sample "):
            continue
        fields = dict(pair.split("=", 1) for pair in line.split()[1:])
        samples.append((fields["action"], float(fields["ms"]), fields["windows"]))
    if not samples:
        raise BenchError(f"bench_actions printed no samples: {output!r}")
    return samples


def percentile(values, share):
    """Nearest rank: the smallest value that at least `share` of the values do not exceed."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def summary(samples):
    times = [ms for _, ms, _ in samples]
    windows = sorted({name.split(":")[0] for _, _, painted in samples
                      for name in painted.split(",") if name})
    return {"n": len(times), "median": statistics.median(times), "p99": percentile(times, 0.99),
            "max": max(times), "windows": windows}


def fresh_runs_of(bin_dir, env, fresh_runs, progress):
    """Every action of FIRST_ACTIONS as a first input of each fresh run, at each bill size; the
    order turns from run to run, so that each comes first, and later, as often."""
    collected, ready = {}, []
    run_bench(bin_dir, ["first", FIRST_ACTIONS[0]], env)  # warm-up: libraries paged in
    for run in range(fresh_runs):
        if progress and run % 10 == 0:
            progress(f"fresh runs {run + 1}-{min(run + 10, fresh_runs)} of {fresh_runs}")
        turn = run % len(FIRST_ACTIONS)
        order = ",".join(FIRST_ACTIONS[turn:] + FIRST_ACTIONS[:turn])
        for lines in BILL_LINES:
            output = run_bench(bin_dir, ["first", order, lines], env)
            ready += ready_of(output)
            for sample in samples_of(output):
                collected.setdefault((sample[0], lines, "first"), []).append(sample)
        collected.setdefault(("floor", 0, "first"), []).extend(
            samples_of(run_bench(bin_dir, [], env, FLOOR_PROGRAM)))
    return collected, ready


def measure_platform(bin_dir, env, repetitions, fresh_runs, progress):
    """Returns {"rows": {(action, lines, "first" | "again"): summary}, "ready": [ms]}."""
    collected, ready = fresh_runs_of(bin_dir, env, fresh_runs, progress)
    for lines in BILL_LINES:
        if progress:
            progress(f"every action {repetitions} times, {lines} bill lines")
        for sample in samples_of(run_bench(bin_dir, ["repeat", repetitions, lines], env)):
            collected.setdefault((sample[0], lines, "again"), []).append(sample)
    return {"rows": {key: summary(samples) for key, samples in collected.items()},
            "ready": ready}


def measure(bin_dir, xcb="auto", repetitions=DEFAULT_REPETITIONS, fresh_runs=DEFAULT_FRESH_RUNS,
            progress=None):
    """Returns {"titles": {action: title}, "platforms": {platform: measure_platform(...)}}."""
    titles = dict(line.split("\t", 1)
                  for line in run_bench(bin_dir, ["list"], dict(os.environ)).splitlines())
    platforms = {}
    say = (lambda text: progress(f"actions, {name}: {text}")) if progress else None
    session = xsession.XSession("clubdesk-bench-")
    try:
        name = "offscreen"
        platforms[name] = measure_platform(bin_dir, dict(session.env, QT_QPA_PLATFORM=name),
                                           repetitions, fresh_runs, say)
        if xcb == "no" or (xcb == "auto" and shutil.which("Xvfb") is None):
            return {"titles": titles, "platforms": platforms}
        session.start_x(1280, 1024)
        name = "xcb"
        platforms[name] = measure_platform(bin_dir, dict(session.env, QT_QPA_PLATFORM=name),
                                           repetitions, fresh_runs, say)
    except xsession.Failure as failure:
        raise BenchError(f"X session: {failure}") from None
    finally:
        session.close()
    return {"titles": titles, "platforms": platforms}


# The interface bench/run drives every benchmark module through.
NAME = "actions"
TARGETS = (PROGRAM, FLOOR_PROGRAM)


def add_arguments(group):
    group.add_argument("--action-repetitions", type=int, default=DEFAULT_REPETITIONS,
                       help="times each action is timed again in one run (>= 100)")
    group.add_argument("--action-fresh-runs", type=int, default=DEFAULT_FRESH_RUNS,
                       help="fresh runs for each first opening (>= 10)")
    group.add_argument("--action-xcb", choices=("auto", "yes", "no"), default="auto",
                       help="also time the actions under a private Xvfb")


def check_arguments(parser, args):
    if args.action_repetitions < 100 or args.action_fresh_runs < 10:
        parser.error("--action-repetitions must be at least 100, --action-fresh-runs 10")


def run_all(build_dir, args):
    return measure(os.path.join(build_dir, "bench"), args.action_xcb, args.action_repetitions,
                   args.action_fresh_runs, progress=lambda text: print(text, file=sys.stderr))


def rows(result):
    """(title, when, lines) in the table's order, with each platform's summary."""
    for action, title in result["titles"].items():
        for when in ("first", "again"):
            for lines in BILL_LINES:
                found = {name: figures["rows"].get((action, lines, when))
                         for name, figures in result["platforms"].items()}
                if any(found.values()):
                    yield title, when, lines, found


def missed(result):
    """The rows whose 99th percentile misses the target on some platform, as lines."""
    return [f"actions: {title}, {when}, {lines} bill lines: p99 over {TARGET_MS:.1f} ms"
            for title, when, lines, found in rows(result)
            if any(f and f["p99"] > TARGET_MS for f in found.values())]


def print_row(label, found, names, out, baseline=False):
    line = label
    for name in names:
        f = found.get(name)
        line += f"{f['n']:>6}{f['median']:>8.2f}{f['p99']:>8.2f}" if f else f"{'-':>22}"
    ok = all(f is None or f["p99"] <= TARGET_MS for f in found.values())
    print(line + ("  (baseline)" if baseline else "  ok" if ok else "  MISSED"), file=out)


def print_table(result, out=sys.stdout):
    names = list(result["platforms"])
    print(f"actions, from the input to the end of the paint of every window it changed, in ms "
          f"(target: p99 <= {TARGET_MS:.1f} ms)", file=out)
    header = f"{'action':<58}{'when':<7}{'bill':>9}"
    for name in names:
        header += f"{name:>22}"
    print(header, file=out)
    print(f"{'':<74}" + f"{'n':>6}{'median':>8}{'p99':>8}" * len(names), file=out)
    for title, when, lines, found in rows(result):
        print_row(f"{title:<58}{when:<7}{lines:>9}", found, names, out)
    floor = {name: figures["rows"].get(("floor", 0, "first"))
             for name, figures in result["platforms"].items()}
    print_row(f"{'Qt alone: a bare window of a page size, first shown':<58}{'first':<7}{'-':>9}",
              floor, names, out, baseline=True)
    for name, figures in result["platforms"].items():
        ready = figures["ready"]
        print(f"{name}: a fresh run's first input comes once the program is idle, "
              f"{statistics.median(ready):.0f} ms (median), {max(ready):.0f} ms (max) after "
              f"the main window's first frame", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", required=True, help="folder holding bench_actions")
    parser.add_argument("--check", action="store_true", help="exit 1 when a target is missed")
    add_arguments(parser)
    args = parser.parse_args()
    check_arguments(parser, args)
    try:
        result = measure(args.bin_dir, args.action_xcb, args.action_repetitions,
                         args.action_fresh_runs, progress=lambda text: print(text, file=sys.stderr))
    except BenchError as error:
        print(f"actions: {error}", file=sys.stderr)
        return 1
    print_table(result)
    return 1 if args.check and missed(result) else 0


if __name__ == "__main__":
    sys.exit(main())
