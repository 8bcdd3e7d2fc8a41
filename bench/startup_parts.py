#!/usr/bin/env python3
"""What each part of the main window adds to the one-button window's start-up.

bench_startup_parts makes the program's start-up stage by stage with the program's own code
(see bench/startup_parts.cpp): each stage adds one part to the one before, starting from the
one-button window. Every stage, the one-button window and the installed Clubdesk are timed as
bench/startup.py times them, from outside, exec to first frame, in turns (ABC CBA), in the same X
session; a part's cost is its stage's median less the previous stage's.

    bench/startup_parts.py --build-dir BUILD [--runs N] [--wm none openbox ...]

BUILD must be a Release build with the targets in TARGETS built.
"""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402

TARGETS = startup.TARGETS + ("bench_startup_parts",)

# The stages of bench_startup_parts, in order, and what each adds to the one before.
STAGES = (
    ("button", "the one-button window, made inside this program"),
    ("x-check", "the X display checked before Qt starts"),
    ("fonts", "the program's fonts (Liberation Sans 11 px for all) and style"),
    ("menu-bar", "the main window with its menu bar (and empty client area)"),
    ("panel", "the panel"),
    ("club-list", "the club list in its 19 px bold face"),
    ("row-buttons", "the fourteen row buttons"),
    ("big-buttons", "the three large buttons"),
    ("other-windows", "the other nine windows"),
    ("finish", "frame extents asked first, read at the show; layout, focus, icon name"),
    ("program", "the program's own start-up: the button taken away"),
)


def programs(build_dir, prefix):
    bench_bin = os.path.join(build_dir, "bench")
    parts = os.path.join(bench_bin, "bench_startup_parts")
    listed = [startup.Program(startup.BUTTON, [os.path.join(bench_bin, "bench_startup_button")],
                              startup.BUTTON_TEXT)]
    for stage, _ in STAGES:
        text_at = startup.CLUB_LIST_TEXT if stage == "program" else startup.BUTTON_TEXT
        listed.append(startup.Program(stage, [parts, stage], text_at))
    listed.append(startup.Program(startup.CLUBDESK, [startup.install(build_dir, prefix)],
                                  startup.CLUB_LIST_TEXT))
    return listed


def paired(samples, key, stage, previous):
    """What the stage adds to the one before, turn by turn: the median of the differences of
    runs made one after the other, and its standard error. Pairs taken close in time cancel
    most of what the rest of the machine does to both."""
    return startup.summary([{key: now[key] - before[key]}
                            for now, before in zip(samples[stage], samples[previous])])


def print_table(runs, wm, samples, out=sys.stdout):
    medians = {name: startup.summary(taken) for name, taken in samples.items()}
    button = medians[startup.BUTTON]
    print(f"\n{startup.session_name(wm)}: medians of {runs} runs, against the one-button window "
          f"({button['frame_ms']:.1f} ms, {button['hwm_kib'] / 1024:.1f} MiB); a stage adds the "
          f"median of its runs' differences from the previous stage's, ± its standard error",
          file=out)
    print(f"{'stage':<15}{'1st frame':>10}{'added':>16}{'of button':>11}{'CPU added':>18}"
          f"{'peak mem':>10}{'added':>10}  what the stage adds", file=out)
    previous = startup.BUTTON
    for stage, what in STAGES + ((startup.CLUBDESK, "installed program, for comparison"),):
        m = medians[stage]
        time_added = paired(samples, "frame_ms", stage, previous)
        cpu_added = paired(samples, "cpu_ms", stage, previous)
        memory_added = m["hwm_kib"] - medians[previous]["hwm_kib"]
        print(f"{stage:<15}{m['frame_ms']:>7.1f} ms"
              f"{time_added['frame_ms']:>+6.1f} ± {time_added['frame_ms_se']:.1f} ms"
              f"{100 * time_added['frame_ms'] / button['frame_ms']:>+9.1f} %"
              f"{cpu_added['cpu_ms']:>+8.1f} ± {cpu_added['cpu_ms_se']:.1f} ms"
              f"{m['hwm_kib'] / 1024:>6.1f} MiB{memory_added / 1024:>+6.2f} MiB  {what}", file=out)
        previous = stage


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, help="a Release build with TARGETS built")
    startup.add_arguments(parser)
    args = parser.parse_args()
    startup.check_arguments(parser, args)
    watcher = os.path.join(args.build_dir, "bench", "bench_first_frame")
    try:
        with tempfile.TemporaryDirectory(prefix="clubdesk-install-") as prefix:
            listed = programs(args.build_dir, prefix)
            for wm in args.wm:
                print(f"start-up parts: {args.runs} runs each, window manager: {wm}",
                      file=sys.stderr)
                samples = startup.measure_session(watcher, listed, wm, args.runs, startup.sample)
                print_table(args.runs, wm, samples)
    except startup.BenchError as error:
        print(f"startup_parts: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
