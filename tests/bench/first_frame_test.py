#!/usr/bin/python3
"""The start-up watch that the benchmarks time with, on a private Xvfb: it must report a first
frame only once the window shows it, and fail, not hang, when none comes.

Usage: first_frame_test.py BENCH_DIR    (the folder with bench_first_frame and the baselines)

Nothing here is timed: the figures are only checked for sense.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import xsession  # noqa: E402

WATCH_TIMEOUT = 3  # seconds the watch gives a program that never shows its frame
RUN_WAIT = 20  # seconds before a watch that has not ended counts as hung
BUTTON_TEXT = "410,303,140,19"  # where the one-button window's caption lies


def watch(bench_dir, env, program, *options):
    argv = [os.path.join(bench_dir, "bench_first_frame"), "--timeout", str(WATCH_TIMEOUT),
            *options, "--", program]
    try:
        done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=RUN_WAIT)
    except subprocess.TimeoutExpired:
        return None, "", "hung"
    return done.returncode, done.stdout, done.stderr


def figures(stdout):
    return dict(pair.split("=", 1) for pair in stdout.split())


def check_frames(checks, bench_dir, env):
    cases = (("bare window", "bench_startup_bare", ()),
             ("one button", "bench_startup_button", ("--dark", BUTTON_TEXT)))
    for name, program, options in cases:
        program = os.path.join(bench_dir, program)
        status, stdout, stderr = watch(bench_dir, env, program, *options)
        if not checks.expect(status == 0, f"{name}: a first frame", stderr.strip()):
            continue
        seen = figures(stdout)
        map_ms, frame_ms = float(seen["map_ms"]), float(seen["frame_ms"])
        checks.expect(0 < map_ms <= frame_ms < WATCH_TIMEOUT * 1000,
                      f"{name}: mapped, then drawn", stdout)
        checks.expect(seen["window"] == "783x577", f"{name}: the program's own window", stdout)
        checks.expect(int(seen["hwm_kib"]) > 1024, f"{name}: its peak memory", stdout)


def check_failures(checks, bench_dir, env):
    bare = os.path.join(bench_dir, "bench_startup_bare")
    cases = (
        ("a window without the text asked for", bare, ("--dark", BUTTON_TEXT),
         "never showed its frame"),
        ("a program that ends without a window", "/bin/true", (), "ended before its first frame"),
        ("a program that cannot start", "/nonexistent/program", (), "cannot start"),
    )
    for name, program, options, said in cases:
        status, _, stderr = watch(bench_dir, env, program, *options)
        checks.expect(status == 1 and said in stderr, f"{name}: fails, saying so", stderr.strip())


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} BENCH_DIR", file=sys.stderr)
        return 2
    if not xsession.require_tools("Xvfb"):
        return 2
    xsession.stop_on_signals()
    checks = xsession.Checks()
    desktop = xsession.XSession("clubdesk-watch-test-")
    try:
        desktop.start_x(1280, 1024, "-br")
        check_frames(checks, argv[1], desktop.env)
        check_failures(checks, argv[1], desktop.env)
    except xsession.Failure as failure:
        checks.expect(False, "the X session", str(failure))
    finally:
        desktop.close(show_logs=bool(checks.failed))
    print(f"{checks.passed} passed, {len(checks.failed)} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
