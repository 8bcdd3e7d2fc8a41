#!/usr/bin/python3
"""Takes the picture that opens the README: the real program on a private X server under the
openbox window manager, the main window with the ЦСКА page over it and the club selector beside
it, frames and all, as a user sees them after buying two tickets. render.sh calls it; the
offscreen pictures have no window manager, so they cannot show the frames.

Usage: desk_shot.py /path/to/clubdesk /path/to/picture.png

The selector is opened from the keyboard (F10, "начало", "текущи мачове"), ЦСКА picked with a
click at the selector's fixed place on the screen, and two tickets bought on the page, so
nothing here depends on the frame's height. The test support's X session is reused: the same
private Xvfb, openbox and bounded waits the desktop tests use. Standard library only.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "support"))

from xsession import Failure, XSession, require_tools, until_steady, wait_until

SCREEN = (1280, 1024)
FORM12_AT = (31, 133)  # the selector's fixed place, borderless
CSKA_ITEM = (8 + 8 + 56, 8 + 15 + 29 + 14)  # the middle of its second item, within the selector
BUY_BUTTON = (408 + 8 + 80, 24 + 64 + 8)  # the middle of "Купи билет", within a match page
TICKETS = 2
MARGIN = 8  # of the desktop around the windows


def wait_forms(desktop, process, names):
    """The program's shown windows, {name: id}, once they are exactly these."""

    def shown():
        if process.poll() is not None:
            raise Failure(f"clubdesk ended with code {process.returncode}")
        seen = desktop.visible("^Form")
        return seen if set(seen) == set(names) else None

    return wait_until(f"exactly {', '.join(names)} to be shown", shown)


def grab(desktop, shot):
    """The pixels the shot would save, to see when drawing has stopped."""
    try:
        return subprocess.run([*shot, "rgb:-"], env=desktop.env, capture_output=True, check=True,
                              timeout=20).stdout
    except (subprocess.TimeoutExpired, subprocess.CalledProcessError) as error:
        raise Failure(f"import: {error}") from None


def take(binary, picture):
    desktop = XSession("clubdesk-shot-")
    try:
        desktop.start_x(*SCREEN)
        desktop.start_window_manager("openbox")
        process = desktop.spawn("clubdesk", [binary], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"))
        form1 = wait_forms(desktop, process, ["Form1"])["Form1"]
        wait_until("the main window to take the keyboard",
                   lambda: desktop.run("xdotool", "getactivewindow").strip() == str(form1))
        for key in ("F10", "Down", "Down", "Return"):
            desktop.run("xdotool", "key", key, check=True)
        form12 = wait_forms(desktop, process, ["Form1", "Form12"])["Form12"]
        x, y = FORM12_AT[0] + CSKA_ITEM[0], FORM12_AT[1] + CSKA_ITEM[1]
        desktop.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1", check=True)
        form3 = wait_forms(desktop, process, ["Form1", "Form12", "Form3"])["Form3"]
        page_x, page_y, _, _ = desktop.client_rect(form3)
        # Apart enough not to make a double click.
        desktop.run("xdotool", "mousemove", "--sync", str(page_x + BUY_BUTTON[0]),
                    str(page_y + BUY_BUTTON[1]), "click", "--repeat", str(TICKETS), "--delay",
                    "600", "1", check=True)
        # Away from the selector, so that no item is drawn as hovered.
        desktop.run("xdotool", "mousemove", "--sync", str(SCREEN[0] - 1), str(SCREEN[1] - 1),
                    check=True)
        left, top, _, _ = desktop.outer_rect(form12)
        fx, fy, fw, fh = desktop.outer_rect(form1)
        left, top = min(left, fx) - MARGIN, min(top, fy) - MARGIN
        crop = f"{fx + fw + MARGIN - left}x{fy + fh + MARGIN - top}+{left}+{top}"
        shot = ("import", "-window", "root", "-crop", crop, "+repage")
        until_steady("the windows to finish drawing", lambda: grab(desktop, shot), interval=0.3)
        desktop.run(*shot, picture, check=True, timeout=20)
    finally:
        desktop.close()
    print(f"saved {picture}")


def main(argv):
    if len(argv) != 3 or not os.access(argv[1], os.X_OK):
        print(f"usage: {argv[0]} /path/to/clubdesk /path/to/picture.png", file=sys.stderr)
        return 2
    if not require_tools("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"):
        return 2
    try:
        take(os.path.abspath(argv[1]), os.path.abspath(argv[2]))
    except Failure as failure:
        print(f"desk_shot: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
