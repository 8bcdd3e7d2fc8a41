#!/usr/bin/python3
"""Starts Debian's Orca as its own launcher (/usr/bin/orca) does, with the same arguments, but as
one Orca among others on the machine.

The launcher lets one Orca run per user on the whole machine: it refuses to start while any
process of the user is named "orca" (pgrep -u UID -x orca), and --replace kills them all. A test's
Orca has its own X display and buses, yet a developer's own screen reader, or another test's
Orca, would stop it from starting, and a --replace anywhere would kill it. So here the launcher
sees no other Orca, and names its process "test-orca", which those checks never match.

Usage: orca_alone.py [orca's arguments...]
"""

import runpy
import shutil
import sys

PROCESS_NAME = "test-orca"  # the launcher's pgrep -x orca never matches it


def main():
    launcher = shutil.which("orca")
    if launcher is None:
        sys.exit("orca_alone: no orca on PATH")
    # The launcher's functions, defined but not run: it calls main() only as __main__.
    scope = runpy.run_path(launcher, run_name="orca_launcher")["main"].__globals__
    name_process = scope.get("setProcessName")
    if name_process is not None:
        scope["setProcessName"] = lambda _name: name_process(PROCESS_NAME)
    if "otherOrcas" in scope:
        scope["otherOrcas"] = lambda: []
    sys.argv[0] = launcher
    return scope["main"]()


if __name__ == "__main__":
    sys.exit(main())
