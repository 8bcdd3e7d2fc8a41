#!/usr/bin/python3
"""Clubdesk started from a Wayland session that also offers an X display (XWayland).

A headless weston listens on WAYLAND_DISPLAY beside the private Xvfb. With
XDG_SESSION_TYPE=wayland and no QT_QPA_PLATFORM, Qt on its own would run the program on
Wayland; the program must prefer X, where its windows keep their places, so its main window
appears on the X server. A platform the user names is still obeyed: with QT_QPA_PLATFORM=wayland
(which also shows the compositor takes Qt's windows, so X was not merely a fallback) or
offscreen nothing appears on X and the program runs on until it is ended.

Usage: wayland_session_test.py /path/to/clubdesk
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from desktop_session import Desktop
from xsession import Failure, run_checks, wait_until

BUDGET = 60  # seconds for the whole test, below CTest's timeout so the cleanup still runs
WAYLAND_SESSION = {"WAYLAND_DISPLAY": "wayland-0", "XDG_SESSION_TYPE": "wayland"}


def start(desktop, binary, name, **env):
    return desktop.spawn(name, [binary], env=dict(desktop.env, **WAYLAND_SESSION, **env))


def check_on_x(checks, desktop, binary):
    """Returns how long the window took to appear, or None."""
    process = start(desktop, binary, "clubdesk-wayland-session")
    began = time.monotonic()
    what = "in a Wayland session with no platform chosen, Form1 is mapped on X"
    try:
        wait_until("Form1 on the X server", lambda: process.poll() is None and desktop.search(
            "--onlyvisible", "--name", "^Form1$"), timeout=15)
        appeared = time.monotonic() - began
        checks.expect(True, f"{what} ({appeared:.1f} s)")
        return appeared
    except Failure as failure:
        code = process.poll()
        checks.expect(False, what, f"{failure}; " +
                      ("still running" if code is None else f"exited with code {code}"))
        return None
    finally:
        desktop.stop_last()


def check_off_x(checks, desktop, binary, platform, quiet):
    """With QT_QPA_PLATFORM=platform, no Form1 window at all on X and the program running."""
    process = start(desktop, binary, f"clubdesk-{platform}", QT_QPA_PLATFORM=platform)
    try:
        deadline = time.monotonic() + quiet
        seen = []
        while time.monotonic() < deadline and not seen and process.poll() is None:
            seen = desktop.search("--name", "^Form1$")
            time.sleep(0.1)
        code = process.poll()
        checks.expect(not seen and code is None,
                      f"with QT_QPA_PLATFORM={platform} no Form1 window appears on X within "
                      f"{quiet:.1f} s and the program keeps running",
                      f"X windows {seen}, " + ("running" if code is None else f"exit code {code}"))
    finally:
        desktop.stop_last()


def check_platforms(checks, desktop, binary):
    desktop.start_x(1280, 1024)
    desktop.start_weston("wayland-0")
    appeared = check_on_x(checks, desktop, binary)
    # As long again as the window took to appear above, and some more, for it not to.
    quiet = max(3.0, 3 * (appeared or 0))
    for platform in ("wayland", "offscreen"):
        check_off_x(checks, desktop, binary, platform, quiet)


def main(argv):
    return run_checks(argv, ("Xvfb", "xdotool", "weston"), Desktop, check_platforms,
                      "the X server and weston started", BUDGET)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
