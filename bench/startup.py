#!/usr/bin/env python3
"""Start-up of Clubdesk against a bare Qt window of the same size.

Each program runs as a whole process, the two taking turns, until its first frame is painted.
Wall time runs from the spawn to the reaped exit; memory is the child's peak resident set
(ru_maxrss from wait4). The figures are medians, and the ratios clubdesk/bare are what count:
they hold on a slower or faster machine where the absolute figures do not.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROGRAMS = ("bench_startup_clubdesk", "bench_startup_bare")
TIME_TARGET = 1.5
MEMORY_TARGET = 1.3
# A start-up takes well under a second; one that takes this long is stuck, not slow.
RUN_TIMEOUT_SECONDS = 60


class BenchError(Exception):
    pass


def run_once(path, env):
    """Runs the program once; returns (wall seconds, peak KiB, CPU seconds)."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [
            (os.POSIX_SPAWN_DUP2, devnull, 1),
            (os.POSIX_SPAWN_DUP2, devnull, 2),
        ]
        start = time.perf_counter()
        pid = os.posix_spawn(path, [path], env, file_actions=actions)
    except OSError as error:
        raise BenchError(f"cannot start {path}: {error.strerror}") from error
    finally:
        os.close(devnull)
    watchdog = threading.Timer(RUN_TIMEOUT_SECONDS, os.kill, (pid, signal.SIGKILL))
    watchdog.start()
    try:
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        watchdog.cancel()
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise BenchError(f"{os.path.basename(path)} failed (wait status {status})")
    # Linux reports ru_maxrss in KiB. CPU time is kept to tell a busy machine from a slow program.
    return seconds, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def measure(bin_dir, env, runs):
    """Alternates the programs, in turn order ABBA so that a drift hits both alike."""
    paths = {name: os.path.join(bin_dir, name) for name in PROGRAMS}
    samples = {name: [] for name in PROGRAMS}
    for name in PROGRAMS:  # warm-up: caches filled, libraries paged in
        run_once(paths[name], env)
    for turn in range(runs):
        order = PROGRAMS if turn % 2 == 0 else tuple(reversed(PROGRAMS))
        for name in order:
            samples[name].append(run_once(paths[name], env))
    result = {}
    for name in PROGRAMS:
        result[name] = {
            "seconds": statistics.median(s for s, _, _ in samples[name]),
            "peak_kib": statistics.median(k for _, k, _ in samples[name]),
            "cpu_seconds": statistics.median(c for _, _, c in samples[name]),
        }
    clubdesk, bare = (result[name] for name in PROGRAMS)
    result["time_ratio"] = clubdesk["seconds"] / bare["seconds"]
    result["memory_ratio"] = clubdesk["peak_kib"] / bare["peak_kib"]
    result["cpu_ratio"] = clubdesk["cpu_seconds"] / bare["cpu_seconds"]
    return result


class PrivateXServer:
    """An Xvfb of our own, on whatever display number it picks; stopped on every way out."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            os.close(read_end)
            os.close(write_end)
            raise
        os.close(write_end)
        try:
            self.display = ":" + self._read_display(read_end)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_end)
        return self

    @staticmethod
    def _read_display(read_end):
        text = b""
        deadline = time.monotonic() + 10
        while not text.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise BenchError("Xvfb gave no display number")
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise BenchError("Xvfb exited before giving a display number")
                text += chunk
        return text.decode().strip()

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def base_env(runtime_dir):
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = runtime_dir
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(key, None)
    return env


def run_all(bin_dir, runs, xcb):
    """Returns {platform: result}; xcb is 'auto', 'yes' or 'no'."""
    results = {}
    with tempfile.TemporaryDirectory(prefix="clubdesk-bench-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        env = base_env(runtime_dir)
        env["QT_QPA_PLATFORM"] = "offscreen"
        results["offscreen"] = measure(bin_dir, env, runs)
        if xcb == "no" or (xcb == "auto" and shutil.which("Xvfb") is None):
            return results
        with PrivateXServer() as server:
            env = base_env(runtime_dir)
            env["QT_QPA_PLATFORM"] = "xcb"
            env["DISPLAY"] = server.display
            results["xcb"] = measure(bin_dir, env, runs)
    return results


def verdict(ratio, target):
    return "ok" if ratio <= target else "MISSED"


def print_table(results, out=sys.stdout):
    print(f"{'':<24}{'clubdesk':>11}{'bare':>11}{'ratio':>8}{'target':>8}", file=out)
    for platform, result in results.items():
        clubdesk, bare = (result[name] for name in PROGRAMS)
        rows = (
            ("wall time", "ms", 1000, "seconds", result["time_ratio"], TIME_TARGET),
            ("CPU time", "ms", 1000, "cpu_seconds", result["cpu_ratio"], None),
            ("peak memory", "MiB", 1 / 1024, "peak_kib", result["memory_ratio"], MEMORY_TARGET),
        )
        for label, unit, scale, key, ratio, target in rows:
            line = (f"{platform + ' ' + label:<24}{clubdesk[key] * scale:>7.1f} {unit:<3}"
                    f"{bare[key] * scale:>7.1f} {unit:<3}{ratio:>7.2f}x")
            if target is not None:
                line += f"{target:>7.1f}x  {verdict(ratio, target)}"
            print(line, file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", required=True, help="folder holding the bench binaries")
    parser.add_argument("--runs", type=int, default=10, help="runs of each program (>= 10)")
    parser.add_argument("--xcb", choices=("auto", "yes", "no"), default="auto",
                        help="also measure under a private Xvfb")
    args = parser.parse_args()
    if args.runs < 10:
        parser.error("--runs must be at least 10")
    try:
        print_table(run_all(args.bin_dir, args.runs, args.xcb))
    except BenchError as error:
        print(f"startup: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
