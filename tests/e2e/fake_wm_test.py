#!/usr/bin/python3
"""The main window's frame under a window manager that answers the frame request at once,
wrongly, with an empty frame, late, never, or that does not offer the request at all.

fake_wm.py draws the same frame whatever it answers. For each of its answers, a fresh Xvfb, that
window manager, xev logging the root's children and the real program; then, from outside: the
frame around the main window (its ancestor below the root) is the laid-out place and size, and
never moved or changed size while mapped; nothing but that frame was ever mapped, so no stand-in
showed; the stand-in was made where the answer calls for one, iconified, and is gone; and the
program is usable (its "Мачове" button opens the club selector).

Usage: fake_wm_test.py /path/to/clubdesk
"""

import os
import re
import sys
import time

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

from Xlib import X, display

from e2e_test import (BUTTON8, FORM1_OUTER, SCREEN, Clubdesk, Desktop, next_match_button,
                      wait_forms, wait_until)
from fake_wm import EXTENTS
from frame_history import BLOCK, WINDOW, shown_geometries, watch_command
from xsession import Checks, Failure, require_tools, stop_on_signals

FAKE_WM = os.path.join(HERE, "fake_wm.py")
HOME_BUTTON = (408, 120, 209, 65)  # a match page's "Към Начало"

ANSWERS = [
    # answer        stand-ins  frames shown  as which window managers answer
    ("right",       0,         1,            "openbox, xfwm4, metacity"),
    # The program has no way to know better than a wrong answer: the frame is refitted once the
    # window is up, the one jump there is.
    ("wrong",       0,         2,            "one whose frame changes after it answered"),
    ("empty",       1,         1,            "mutter 48, which draws its frame in a client of its "
                                             "own"),
    ("late",        0,         1,            "a busy one, within the program's wait"),
    ("never",       1,         1,            "one that ignores the request"),
    ("unsupported", 1,         1,            "kwin, which cannot tell a frame in advance"),
]


class FakeDesktop(Desktop):
    """Xvfb, fake_wm.py answering as told, and xev logging the root's children."""

    def __init__(self, answer):
        super().__init__(f"fake_wm {answer}", wayland=None)
        self.answer = answer

    def start(self):
        framebuffer = os.path.join(self.workdir, "fb")
        os.makedirs(framebuffer)
        self.start_x(*SCREEN, "-fbdir", framebuffer)
        self.spawn("frames", watch_command())
        self.await_watcher()
        self.spawn("wm", [sys.executable, FAKE_WM, self.answer])
        wait_until("fake_wm to manage the screen",
                   lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))

    def await_watcher(self):
        """Returns once xev logs the root's children: a window made for the purpose shows it."""
        connection = display.Display(self.env["DISPLAY"])
        try:
            def logged():
                probe = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
                connection.sync()
                seen = f"window {probe.id:#x}," in self.log_text("frames")
                probe.destroy()
                connection.sync()
                return seen
            wait_until("xev to log the root's children", logged, interval=0.1)
        finally:
            connection.close()

    def framed(self):
        """The windows fake_wm framed, in order: (client, "normal" or "iconic")."""
        return [(int(client, 16), state) for client, state in
                re.findall(r"^framed (0x[0-9a-f]+) in 0x[0-9a-f]+ (\w+)$", self.log_text("wm"),
                           re.M)]

    def exists(self, window):
        return bool(self.run("xwininfo", "-id", str(window)))


def maps_on_root(log):
    """The root's children that were mapped, once for each time, in order."""
    return [int(WINDOW.findall(block.group(0))[-1], 16) for block in BLOCK.finditer(log)
            if block.group(1) == "MapNotify"]


def inside(outer, extents):
    left, right, top, bottom = extents
    x, y, width, height = outer
    return (x + left, y + top, width - left - right, height - top - bottom)


def check_answer(checks, desktop, binary, answer, stand_ins, shown):
    app = Clubdesk(desktop, binary)
    form1 = app.form1
    frame = desktop.frame_of(form1)
    log = desktop.log_text("frames")

    placed, client = desktop.client_rect(frame), desktop.client_rect(form1)
    checks.expect(frame != form1 and placed == FORM1_OUTER and
                  client == inside(FORM1_OUTER, EXTENTS),
                  f"{answer}: Form1's frame is {FORM1_OUTER}, Form1 inside it",
                  f"frame {placed}, Form1 {client}")
    history = shown_geometries(log, frame, form1)
    checks.expect(len(history) == shown and history[-1:] == [FORM1_OUTER],
                  f"{answer}: the frame was shown at {shown} place(s) and size(s), the last the "
                  f"laid-out one", f"it was {history}")
    mapped = maps_on_root(log)
    checks.expect(mapped == [frame], f"{answer}: nothing but Form1's frame was mapped",
                  f"mapped on the root: {[hex(w) for w in mapped]}, Form1's frame {frame:#x}")

    others = [(window, state) for window, state in desktop.framed() if window != form1]
    checks.expect(len(others) == stand_ins and all(state == "iconic" for _, state in others),
                  f"{answer}: {stand_ins} stand-in(s) framed, iconified",
                  f"framed besides Form1: {others}")
    # The program keeps a stand-in a moment after the window is framed, then removes it.
    def left():
        return [hex(window) for window, _ in others if desktop.exists(window)]
    try:
        wait_until("the stand-ins to go", lambda: not left())
    except Failure:
        pass
    checks.expect(not left(), f"{answer}: no stand-in is left", f"still there: {left()}")

    try:
        app.learn_client_area()
        app.click_client(BUTTON8)
        wait_forms(desktop, app, ["Form1", "Form12"], "after \"Мачове\"")
        usable, why = True, ""
    except Failure as failure:
        usable, why = False, str(failure)
    checks.expect(usable, f"{answer}: the program is usable: \"Мачове\" opens the club "
                  "selector", why)
    if answer == "right":
        keyboard_without_activation(checks, desktop, app)


def keyboard_without_activation(checks, desktop, app):
    """A window manager that takes no requests to activate a window (no _NET_ACTIVE_WINDOW) leaves
    the keyboard to the program: after a page goes, the main window has it."""
    focus = lambda: int(desktop.run("xdotool", "getwindowfocus").strip() or 0)
    try:
        app.click_client(next_match_button(2))
        page = wait_forms(desktop, app, ["Form1", "Form3"], "after row 2's "
                          "\"следващ мач\"")["Form3"]
        wait_until("Form3 to take the keyboard", lambda: focus() == page)
        app.click_in(page, HOME_BUTTON)
        wait_forms(desktop, app, ["Form1"], "after \"Към Начало\"")
        wait_until("Form1 to take the keyboard", lambda: focus() == app.form1)
        failure = ""
    except Failure as why:
        failure = f"{why}; the keyboard is in {focus():#x}"
    checks.expect(not failure, "with no activation asked of the window manager, the main window "
                  "has the keyboard after the page goes", failure)


def main(argv):
    if len(argv) != 2 or not os.access(argv[1], os.X_OK):
        print(f"usage: {argv[0]} /path/to/clubdesk", file=sys.stderr)
        return 2
    if not require_tools("Xvfb", "xev", "stdbuf", "xdotool", "xwininfo", "xprop"):
        return 2
    stop_on_signals()
    binary = os.path.abspath(argv[1])
    checks = Checks()
    started = time.monotonic()
    for answer, stand_ins, shown, like in ANSWERS:
        print(f"--- fake_wm answering {answer}, as {like}", flush=True)
        failed_before = len(checks.failed)
        desktop = FakeDesktop(answer)
        try:
            desktop.start()
            check_answer(checks, desktop, binary, answer, stand_ins, shown)
        except Failure as failure:
            checks.expect(False, f"{answer}: the run came to its end", str(failure))
        finally:
            desktop.close(show_logs=len(checks.failed) > failed_before)
    print(f"{time.monotonic() - started:.1f} s")
    print(f"{checks.passed} passed, {len(checks.failed)} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
