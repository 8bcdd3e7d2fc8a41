#!/usr/bin/env python3
"""Where Clubdesk's peak memory at its first frame goes, beyond the one-button window's.

Both programs run as bench/startup.py runs them, on a private Xvfb with a session bus and no
window manager; at each one's first frame its /proc/PID/smaps is read, and the resident set of
every mapping (a library, a font file, the heap) is compared. Resident sets of this kind change
little from run to run, so one run of each is shown.

    bench/startup_memory.py --build-dir BUILD
"""

import argparse
import collections
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402
import xsession  # noqa: E402

SHOWN = 20  # mappings listed, largest change first


def resident_by_mapping(smaps_path):
    """KiB resident per mapping name; anonymous mappings other than the heap as "[anon]"."""
    resident = collections.Counter()
    name = None
    with open(smaps_path) as smaps:
        for line in smaps:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                fields = line.split()
                name = fields[5] if len(fields) > 5 else "[anon]"
            elif line.startswith("Rss:"):
                resident[name] += int(line.split()[1])
    return resident


def measure(build_dir, workdir, env):
    bench_bin = os.path.join(build_dir, "bench")
    programs = (startup.Program(startup.BUTTON, [os.path.join(bench_bin, "bench_startup_button")]),
                startup.Program(startup.CLUBDESK, [startup.install(build_dir, workdir)]))
    resident = {}
    for program in programs:
        smaps = os.path.join(workdir, "smaps")
        argv = [os.path.join(bench_bin, "bench_first_frame"), "--smaps", smaps, "--",
                *program.argv]
        startup.run_program(argv, env, startup.RUN_TIMEOUT_SECONDS, f"timing {program.name}")
        resident[program.name] = resident_by_mapping(smaps)
    return resident[startup.BUTTON], resident[startup.CLUBDESK]


def print_table(button, clubdesk, out=sys.stdout):
    names = set(button) | set(clubdesk)
    print(f"resident at the first frame: one button {sum(button.values()) / 1024:.1f} MiB, "
          f"Clubdesk {sum(clubdesk.values()) / 1024:.1f} MiB", file=out)
    print(f"{'change':>10}{'button':>9}{'Clubdesk':>10}  mapping", file=out)
    for name in sorted(names, key=lambda n: -abs(clubdesk[n] - button[n]))[:SHOWN]:
        print(f"{clubdesk[name] - button[name]:>+6d} KiB{button[name]:>9d}{clubdesk[name]:>10d}"
              f"  {name}", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, help="a Release build with TARGETS built")
    args = parser.parse_args()
    desktop = xsession.XSession("clubdesk-bench-")
    try:
        desktop.start_x(1280, 1024, "-br")
        desktop.start_session_bus()
        with tempfile.TemporaryDirectory(prefix="clubdesk-install-") as workdir:
            print_table(*measure(args.build_dir, workdir, desktop.env))
    except (startup.BenchError, xsession.Failure) as error:
        print(f"startup_memory: {error}", file=sys.stderr)
        return 1
    finally:
        desktop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
