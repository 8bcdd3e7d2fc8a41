#!/usr/bin/env python3
"""Start-up of the installed Clubdesk, from exec to its first frame on screen.

The program is installed from a Release build into a private prefix (`cmake --install`) and run
from there, as users run it. bench_first_frame starts it and watches the X server from outside:
the time runs from the exec until the main window is mapped, everything drawn into it since
covers it whole (the Damage extension reports every drawing) and its pixels show a background
and the text they should, never the exit. Peak memory is the process's VmHWM read at that
moment; then the process is killed, untimed.

Two baselines run in the same session, taking turns with Clubdesk in the order ABC CBA: a bare Qt
window of the main window's size, and the same with one captioned button. A window's first text
costs a font and its lookup, so the one-button window is the floor for Clubdesk and the ratio
against it is what the targets hold. Each program runs on a private Xvfb with a session bus, as
on a desktop, with no window manager and under each window manager asked for.

Qt's offscreen platform is not timed: it draws into memory only, so nothing outside the process
sees its first frame.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no cache files in the source tree
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH_DIR)
sys.path.insert(0, os.path.join(os.path.dirname(BENCH_DIR), "tests", "support"))
import xsession  # noqa: E402
from bench_process import BenchError, run_program  # noqa: E402

NAME = "start-up"
# The program with all that `cmake --install` installs along with it.
TARGETS = ("clubdesk", "clubdesk_documents", "bench_first_frame", "bench_startup_bare",
           "bench_startup_button")
TIME_TARGET = 1.15
MEMORY_TARGET = 1.10
DEFAULT_RUNS = 30
DEFAULT_WMS = ("none", "openbox")
# A start-up takes well under a second; one that takes this long is stuck, not slow.
RUN_TIMEOUT_SECONDS = 10
# Lets the X server and the window manager finish with the killed program before the next one.
SETTLE_SECONDS = 0.1

# The programs, and where each frame's text lies in its window (x, y, width, height): the first
# frame must show it. The one-button window's is its caption; Clubdesk's the club list's first
# rows.
BARE, BUTTON, CLUBDESK = "bare window", "one button", "Clubdesk"
BUTTON_TEXT = (410, 303, 140, 19)
CLUB_LIST_TEXT = (60, 50, 150, 40)


def install(build_dir, prefix):
    """The program as users get it: installed from the build into prefix; returns its path."""
    done = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise BenchError(f"cmake --install failed: {done.stderr.strip()}")
    return os.path.join(prefix, "bin", "clubdesk")


class Program:
    """A program to time: its command line, and where its first frame shows text."""

    def __init__(self, name, argv, text_at=None):
        self.name, self.argv, self.text_at = name, argv, text_at


def run_once(watcher, program, env):
    """One start-up; returns its figures as a dict of floats. A run that fails is said and made
    again, once: one in some thousands did, under a window manager on a busy machine."""
    for attempt in (1, 2):
        try:
            return time_once(watcher, program, env)
        except BenchError as error:
            if attempt == 2:
                raise
            print(f"start-up: {error}; timed once more", file=sys.stderr)


def time_once(watcher, program, env):
    argv = [watcher, "--timeout", str(RUN_TIMEOUT_SECONDS)]
    if program.text_at:
        argv += ["--dark", ",".join(map(str, program.text_at))]
    output = run_program(argv + ["--", *program.argv], env, RUN_TIMEOUT_SECONDS + 10,
                         f"timing {program.name}")
    figures = dict(pair.split("=", 1) for pair in output.split())
    return {key: float(figures[key]) for key in ("frame_ms", "map_ms", "cpu_ms", "hwm_kib")}


def sample(watcher, programs, env, runs):
    """Each program's figures per turn, over runs turns, the order reversed every other turn."""
    samples = {p.name: [] for p in programs}
    for program in programs:  # warm-up: libraries paged in, font caches filled
        run_once(watcher, program, env)
    for turn in range(runs):
        for program in programs if turn % 2 == 0 else reversed(programs):
            samples[program.name].append(run_once(watcher, program, env))
            time.sleep(SETTLE_SECONDS)
    return samples


def measure(watcher, programs, env, runs):
    """Medians per program name over runs turns."""
    return {name: summary(taken) for name, taken in sample(watcher, programs, env, runs).items()}


def summary(taken):
    """Each figure's median, and for times the median's standard error ("frame_ms_se"), from
    the spread between the quartiles as a normal distribution would have it."""
    result = {}
    for key in taken[0]:
        values = [s[key] for s in taken]
        result[key] = statistics.median(values)
        if key.endswith("_ms"):
            low, _, high = statistics.quantiles(values, n=4)
            result[key + "_se"] = 1.2533 * (high - low) / 1.349 / len(values) ** 0.5
    return result


def measure_session(watcher, programs, wm, runs, how=measure):
    """how(watcher, programs, env, runs) in a private X session under the window manager wm (or
    "none"); medians per program unless how says otherwise."""
    desktop = xsession.XSession("clubdesk-bench-")
    try:
        desktop.start_x(1280, 1024, "-br")
        # A desktop session has its bus; without one, each program would try to start one.
        desktop.start_session_bus()
        if wm != "none":
            desktop.start_window_manager(wm)
        return how(watcher, programs, desktop.env, runs)
    except xsession.Failure as failure:
        raise BenchError(f"X session with {wm}: {failure}") from None
    finally:
        desktop.close()


def run_all(build_dir, args):
    """Returns {"runs": N, "sessions": {window manager: {program: medians}}}."""
    if shutil.which("Xvfb") is None:
        raise BenchError("Xvfb is not installed")
    bench_bin = os.path.join(build_dir, "bench")
    with tempfile.TemporaryDirectory(prefix="clubdesk-install-") as prefix:
        programs = [Program(BARE, [os.path.join(bench_bin, "bench_startup_bare")]),
                    Program(BUTTON, [os.path.join(bench_bin, "bench_startup_button")], BUTTON_TEXT),
                    Program(CLUBDESK, [install(build_dir, prefix)], CLUB_LIST_TEXT)]
        watcher = os.path.join(bench_bin, "bench_first_frame")
        sessions = {}
        for wm in args.wm:
            print(f"start-up: {args.runs} runs each, window manager: {wm}", file=sys.stderr)
            sessions[wm] = measure_session(watcher, programs, wm, args.runs)
    return {"runs": args.runs, "sessions": sessions}


def ratios(medians):
    """Clubdesk's time and memory against the one-button window."""
    clubdesk, button = medians[CLUBDESK], medians[BUTTON]
    return clubdesk["frame_ms"] / button["frame_ms"], clubdesk["hwm_kib"] / button["hwm_kib"]


def missed(result):
    """The targets a session missed, as lines of text."""
    lines = []
    for wm, medians in result["sessions"].items():
        time_ratio, memory_ratio = ratios(medians)
        if time_ratio > TIME_TARGET:
            lines.append(f"start-up time under {wm}: {time_ratio:.2f}x > {TIME_TARGET}x")
        if memory_ratio > MEMORY_TARGET:
            lines.append(f"start-up memory under {wm}: {memory_ratio:.2f}x > {MEMORY_TARGET}x")
    return lines


def session_name(wm):
    return "Xvfb, no window manager" if wm == "none" else f"Xvfb, {wm}"


def verdict(ratio, target):
    return f"{ratio:.2f}x (target ≤ {target:.2f}x: {'ok' if ratio <= target else 'MISSED'})"


def print_table(result, out=sys.stdout):
    print(f"start-up, exec to first frame, medians of {result['runs']} runs each, ABC CBA",
          file=out)
    print(f"{'program':<13}{'mapped':>9}{'1st frame':>11}{'vs bare':>9}{'vs button':>11}"
          f"{'CPU':>10}{'peak mem':>11}{'vs button':>11}", file=out)
    for wm, medians in result["sessions"].items():
        print(session_name(wm), file=out)
        bare, button = medians[BARE], medians[BUTTON]
        for name, m in medians.items():
            print(f"{name:<13}{m['map_ms']:>6.1f} ms{m['frame_ms']:>8.1f} ms"
                  f"{m['frame_ms'] / bare['frame_ms']:>8.2f}x"
                  f"{m['frame_ms'] / button['frame_ms']:>10.2f}x{m['cpu_ms']:>7.1f} ms"
                  f"{m['hwm_kib'] / 1024:>7.1f} MiB{m['hwm_kib'] / button['hwm_kib']:>10.2f}x",
                  file=out)
        time_ratio, memory_ratio = ratios(medians)
        print(f"  Clubdesk vs one button: time {verdict(time_ratio, TIME_TARGET)}, "
              f"memory {verdict(memory_ratio, MEMORY_TARGET)}", file=out)


def add_arguments(parser):
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"start-ups of each program per session (>= 10, {DEFAULT_RUNS})")
    parser.add_argument("--wm", nargs="+", default=list(DEFAULT_WMS),
                        choices=("none", *xsession.WINDOW_MANAGERS),
                        help="sessions to time in: none (bare Xvfb) and window managers")


def check_arguments(parser, args):
    if args.runs < 10:
        parser.error("--runs must be at least 10")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True,
                        help="a Release build holding the program and the bench binaries")
    add_arguments(parser)
    args = parser.parse_args()
    check_arguments(parser, args)
    try:
        print_table(run_all(args.build_dir, args))
    except BenchError as error:
        print(f"startup: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
