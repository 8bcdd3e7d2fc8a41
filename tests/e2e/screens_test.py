#!/usr/bin/python3
"""The program on the screens people have: a second monitor beside or above the primary one,
and a desktop that scales 1.5x or 2x, as GNOME's and KDE's sessions tell X programs through the
X resources (Xft.dpi 144 or 192). Each session is one Xvfb with a window manager; monitors are
RandR monitors on its one screen (xrandr --setmonitor), the primary one named first.

In each, the program is started and driven by the mouse, and what the X server shows is checked
in its own pixels: the main window's frame at its place counted from the primary monitor's top
left corner, scaled; the club selector beside it; a page below the menu bar, over every control
of the main window (they start 16 pixels below the menu bar: the club panel's raised edge).

Usage: screens_test.py /path/to/clubdesk
"""

import math
import os
import subprocess
import sys
import time
import typing

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import e2e_test
from e2e_test import BUTTON8, PANEL1, SELECTOR_ITEMS, centre, selector_item_rect
from xsession import Failure, run_checks, until_steady, wait_until

FORM1_OUTER = (190, 133, 783, 577)
FORM12_RECT = (31, 133, 152, 244)
FORM3_PLACE = (195, 185, 764, 490)


class Monitor(typing.NamedTuple):
    name: str
    rect: tuple  # x, y, width, height on the X screen


class Session(typing.NamedTuple):
    window_manager: str  # one of xsession's window managers, or Wayland sessions
    dpi: int  # Xft.dpi, 96 where the desktop tells none
    monitors: tuple  # the primary one first; none for the X screen's own single monitor
    screen: tuple = (1280, 1024)
    wayland: bool = False

    @property
    def scale(self):
        return self.dpi / 96

    @property
    def origin(self):
        return self.monitors[0].rect[:2] if self.monitors else (0, 0)

    def describe(self):
        where = (f"primary monitor at {self.origin[0]},{self.origin[1]} of {len(self.monitors)}"
                 if self.monitors else "one monitor")
        desktop = f"{self.window_manager}'s Wayland session" if self.wayland else self.window_manager
        return f"{desktop}, {where}, Xft.dpi {self.dpi}"


SESSIONS = (
    # A laptop's screen on the left, the primary monitor right of it.
    Session("openbox", 96, (Monitor("right", (1280, 0, 1920, 1080)),
                            Monitor("left", (0, 0, 1280, 1024))), (3200, 1080)),
    Session("openbox", 144, (), (1600, 1200)),
    # The primary monitor below the other.
    Session("openbox", 192, (Monitor("below", (0, 1080, 2560, 1600)),
                             Monitor("above", (0, 0, 1920, 1080))), (2560, 2680)),
    Session("kwin", 144, (Monitor("right", (1280, 0, 1920, 1200)),
                          Monitor("left", (0, 0, 1280, 1024))), (3200, 1200)),
    Session("kwin", 192, (), (2560, 1600)),
    # KDE Plasma's and GNOME's Wayland sessions at 2x with X programs scaling themselves. KWin 5
    # says the frame there in the desktop's pixels, half what it draws in XWayland's.
    Session("kde", 192, (), (2560, 1600), wayland=True),
    Session("gnome", 192, (), (2560, 1600), wayland=True),
)


class ScreensDesktop(e2e_test.Desktop):
    """An X desktop of one session: its screen, monitors and scale, then its window manager."""

    def __init__(self, session):
        super().__init__(session.window_manager, wayland=session.wayland, screen=session.screen,
                         scale=round(session.scale))
        self.session = session

    def start(self):
        if self.wayland:
            return super().start()
        framebuffer = os.path.join(self.workdir, "fb")
        os.makedirs(framebuffer)
        self.start_x(*self.session.screen, "-fbdir", framebuffer)
        for index, monitor in enumerate(self.session.monitors):
            x, y, width, height = monitor.rect
            name = ("*" if index == 0 else "") + monitor.name  # '*' makes it the primary one
            self.run("xrandr", "--setmonitor", name,
                     f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}",
                     "none", check=True)
        if self.session.dpi != 96:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {self.session.dpi}\n", text=True,
                           env=self.env, check=True, timeout=10)
        self.start_session_bus()
        self.start_window_manager(self.window_manager)
        self.spawn("frames", e2e_test.watch_command())


def expected(session, rect):
    """A layout rectangle at the session's place and scale, in the X server's pixels."""
    scale, (ox, oy) = session.scale, session.origin
    x, y, width, height = rect
    return (ox + x * scale, oy + y * scale, width * scale, height * scale)


def frame_rect(desktop, session, window):
    """The main window's frame as it shows on the screen. KWin's frame window is the frame it
    draws (KWin 6 in a Wayland session frames nothing in X: it draws the frame itself, and says
    it in the X server's pixels), where KWin 5 in a scaled Wayland session says half of it in
    _NET_FRAME_EXTENTS; mutter's frame window also holds invisible borders for resizing, and
    its word is the frame."""
    if session.window_manager in ("kwin", "kde"):
        frame = desktop.frame_of(window)
        # KWin 6 wraps the window in one of its own place and size.
        if frame != window and desktop.client_rect(frame) != desktop.client_rect(window):
            return desktop.client_rect(frame)
    return desktop.outer_rect(window)


def near(rect, want, slack):
    return all(abs(got - wanted) <= slack for got, wanted in zip(rect, want))


def panel_edge(desktop, form1, scale):
    """The screen y of the club panel's raised top edge: a line as wide as the panel, the first
    of the main window's controls below its menu bar."""
    x0, y0, _, _ = desktop.client_rect(form1)
    left = x0 + math.ceil(PANEL1[0] * scale) + 2
    span = range(left, left + int((PANEL1[2] - 4) * scale))

    def locate():
        shot = desktop.shot(form1)
        for y in range(y0 + 1, y0 + int(80 * scale)):
            edge = shot.rgb(span[0], y)
            if (edge != shot.rgb(span[0], y - 1) and edge != shot.rgb(left - 3, y) and
                    all(shot.rgb(x, y) == edge for x in span)):
                return y
        return None

    return wait_until("the club panel to be drawn on Form1", locate)


def click_client(desktop, client_origin, rect, scale):
    x, y = centre(rect)
    desktop.click(int(client_origin[0] + x * scale), int(client_origin[1] + y * scale))


def session_run(checks, session, binary):
    desktop = ScreensDesktop(session)
    what = session.describe()
    failed_before = len(checks.failed)
    try:
        desktop.start()
        app = e2e_test.Clubdesk(desktop, binary)
        form1, scale = app.form1, session.scale
        # Where it can only lie on whole device-independent pixels, a place may be one off.
        slack = math.ceil(scale) if scale != 1 else 0
        outer = frame_rect(desktop, session, form1)
        want = expected(session, FORM1_OUTER)
        checks.expect(near(outer, want, slack), f"{what}: Form1's frame at {want}",
                      f"got {outer}, frame extents {desktop.frame_extents(form1)}")

        edge = panel_edge(desktop, form1, scale)
        menu_bar_bottom = edge - round(PANEL1[1] * scale)
        client_origin = (desktop.client_rect(form1)[0], menu_bar_bottom)
        click_client(desktop, client_origin, BUTTON8, scale)
        forms = e2e_test.wait_forms(desktop, app, ["Form1", "Form12"], f"{what}: \"Мачове\"")
        selector = desktop.client_rect(forms["Form12"])
        want = expected(session, FORM12_RECT)
        checks.expect(near(selector, want, slack),
                      f"{what}: the club selector at {want}, beside Form1", f"got {selector}")

        item = selector_item_rect(SELECTOR_ITEMS.index("ЦСКА"))
        x, y = centre(item)
        desktop.click(int(selector[0] + x * scale), int(selector[1] + y * scale))
        forms = e2e_test.wait_forms(desktop, app, ["Form1", "Form12", "Form3"],
                                    f"{what}: picking ЦСКА")
        page = desktop.client_rect(forms["Form3"])
        laid_out = expected(session, FORM3_PLACE)
        checks.expect(menu_bar_bottom <= page[1] <= edge and
                      near((page[0], page[2], page[3]),
                           (laid_out[0], laid_out[2], laid_out[3]), slack),
                      f"{what}: the page below the menu bar (ending at y {menu_bar_bottom}) and "
                      f"over every control (the first at y {edge})", f"the page at {page}")
        print(f"      {what}: Form1 frame {outer}, extents {desktop.frame_extents(form1)}, "
              f"menu bar ending at y {menu_bar_bottom}, controls from y {edge}, page {page}, "
              f"selector {selector}", flush=True)
    except Failure as failure:
        checks.expect(False, f"{what}: the session ran to its end", str(failure))
    finally:
        if len(checks.failed) > failed_before:
            e2e_test.save_screen(desktop, f"screens_{session.window_manager}_{session.dpi}")
        desktop.close(show_logs=len(checks.failed) > failed_before)


class Sessions:
    """Each session opens and closes its own desktop."""

    def close(self, show_logs=False):
        pass


def all_sessions(checks, _sessions, binary):
    for session in SESSIONS:
        session_run(checks, session, binary)


def main(argv):
    tools = ["Xvfb", "xrandr", "xrdb", "xdotool", "xwininfo", "xprop", "xev", "stdbuf",
             "dbus-daemon", "dbus-run-session", "openbox", "kwin_x11", "kwin_wayland", "mutter",
             "Xwayland", "import"]
    return run_checks(argv, tools, Sessions, all_sessions, "the sessions ran")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
