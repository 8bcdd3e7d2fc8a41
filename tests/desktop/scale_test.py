#!/usr/bin/python3
"""Clubdesk on a high-density screen: with QT_SCALE_FACTOR=2 every window is twice as big.

One Xvfb screen, large enough for the doubled layout, and openbox. The program runs twice, at
scale 1 and at scale 2; each run clicks "Мачове" and then row 2's "следващ мач" with xdotool at
the places the 1x layout gives, multiplied by the scale, and reads the real windows' geometry
on the X server. Borderless windows (the selector and the pages) must be exactly doubled, but
for a page's top, which goes up as far as it must to cover the controls below the menu bar; the
main window keeps its frame's place and size at the doubled layout (the window manager's frame
is not scaled, so its client area grows by what the frame no longer takes).

With CLUBDESK_SAVE_SHOTS set, the scaled main window with the page in front is saved to
docs/scale2.png beside this folder's tree.

Usage: scale_test.py /path/to/clubdesk
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from desktop_session import Desktop
from xsession import Failure, run_checks, until_steady, wait_until

BUDGET = 80  # seconds for the whole test, below CTest's timeout so the cleanup still runs
SCREEN = (2600, 2000)
SHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "scale2.png")

# Form1 at 1x, relative to its client area below the menu bar.
PANEL1 = (8, 16, 321, 217)
MATCHES_BUTTON = (8, 240, 97, 33)  # "Мачове"


def next_match_button(row):
    """Row's "следващ мач", relative to Form1's client area below the menu bar."""
    return (PANEL1[0] + 240, PANEL1[1] + 24 * row, 73, 17)


def grab(desktop, rect):
    """The screen's pixels in rect, three bytes (r, g, b) each, row by row."""
    x, y, width, height = rect
    try:
        raw = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                              "-depth", "8", "rgb:-"], env=desktop.env, capture_output=True,
                             timeout=20).stdout
    except subprocess.TimeoutExpired:
        raise Failure("import did not return within 20 s") from None
    if len(raw) != 3 * width * height:
        raise Failure(f"import returned {len(raw)} bytes for a {width}x{height} grab")
    return raw


def menu_bar_height(desktop, client, scale):
    """Learnt from the screen: Panel1's raised top edge lies 16 layout pixels below the menu."""
    x0, y0, _, _ = client
    width = (PANEL1[2] - 2) * scale
    rows = 80 * scale

    def locate():
        raw = grab(desktop, (x0 + PANEL1[0] * scale - 1, y0, width + 1, rows))
        line = 3 * (width + 1)
        for y in range(1, rows):
            row = raw[y * line:(y + 1) * line]
            edge = row[3:6]
            # A line exactly as wide as the panel: the menu bar's own lines span the window.
            if (edge != row[0:3] and edge != raw[(y - 1) * line + 3:(y - 1) * line + 6] and
                    row[3:] == edge * width):
                return y
        return None

    edge = wait_until("Panel1 to be drawn on Form1", locate, interval=0.25)
    return edge - PANEL1[1] * scale


class Run:
    """One run of the program at a scale, and the geometry it showed."""

    def __init__(self, desktop, binary, scale):
        self.desktop = desktop
        self.scale = scale
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=str(scale))
        self.process = desktop.spawn(f"clubdesk-{scale}x", [binary], env=env)
        self.geometry = {}
        self.client_origin = None  # Form1's client area below the menu bar, once learnt

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"clubdesk at scale {self.scale} ended with code "
                          f"{self.process.returncode}")
        return True

    def wait_forms(self, names):
        want = set(names)
        seen = {}

        def mapped():
            self.alive()
            seen.clear()
            seen.update(self.desktop.visible("^Form"))
            return set(seen) == want

        try:
            wait_until("", mapped, timeout=15)
        except Failure:
            raise Failure(f"at scale {self.scale} expected mapped {sorted(want)}, got "
                          f"{sorted(seen)}") from None
        return seen

    def click(self, rect):
        """Clicks the centre of a 1x rectangle of Form1's client area, at this run's scale."""
        x = self.client_origin[0] + (rect[0] + rect[2] // 2) * self.scale
        y = self.client_origin[1] + (rect[1] + rect[3] // 2) * self.scale
        self.desktop.run("xdotool", "mousemove", "--sync", str(x), str(y), check=True)
        self.desktop.run("xdotool", "click", "1", check=True)

    def show_windows(self):
        desktop = self.desktop
        form1 = self.wait_forms(["Form1"])["Form1"]
        client = desktop.settled_rect(form1, desktop.client_rect)
        self.geometry["Form1 client"] = client
        self.geometry["Form1 frame"] = desktop.outer_rect(form1)
        menu = menu_bar_height(desktop, client, self.scale)
        self.geometry["menu bar height"] = (menu,)
        self.client_origin = (client[0], client[1] + menu)
        self.geometry["menu bar bottom"] = client[1] + menu

        self.click(MATCHES_BUTTON)
        form12 = self.wait_forms(["Form1", "Form12"])["Form12"]
        self.geometry["Form12"] = desktop.settled_rect(form12, desktop.client_rect)

        self.click(next_match_button(2))
        form3 = self.wait_forms(["Form1", "Form3"])["Form3"]
        self.geometry["Form3"] = desktop.settled_rect(form3, desktop.client_rect)
        return form1

    def save_shot(self, form1):
        """The main window with the page in front, once drawing has stopped."""
        rect = self.desktop.outer_rect(form1)
        until_steady("the windows to finish drawing", lambda: grab(self.desktop, rect),
                     interval=0.3)
        path = os.path.normpath(SHOT)
        x, y, width, height = rect
        self.desktop.run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                         "+repage", path, check=True, timeout=20)
        print(f"      saved {path}")


def compare(checks, one, two):
    def doubled(values):
        return tuple(2 * v for v in values)

    checks.expect(two["Form12"] == doubled(one["Form12"]),
                  f"Form12 (borderless) is exactly doubled: {one['Form12']} -> {two['Form12']}",
                  f"expected {doubled(one['Form12'])}")
    # The page keeps its doubled place, but for its top: the window manager's frame is not
    # doubled, so the page goes as high as it must to cover the controls, which start 16 layout
    # pixels below the menu bar, and never over the menu bar.
    page1, page2 = one["Form3"], two["Form3"]
    menu_bar_bottom = two["menu bar bottom"]
    controls_top = menu_bar_bottom + 2 * PANEL1[1]
    checks.expect(page2[0] == 2 * page1[0] and page2[2:] == doubled(page1[2:]) and
                  menu_bar_bottom <= page2[1] <= min(2 * page1[1], controls_top),
                  f"Form3 (borderless) is doubled, its top between the menu bar and the controls: "
                  f"{page1} -> {page2}",
                  f"expected x, width and height of {doubled(page1)}, the top from "
                  f"{menu_bar_bottom} to {min(2 * page1[1], controls_top)}")

    def near(a, b, slack=2):
        return all(abs(p - q) <= slack for p, q in zip(a, b))

    frame1, frame2 = one["Form1 frame"], two["Form1 frame"]
    checks.expect(near(frame2, doubled(frame1)),
                  f"Form1's frame keeps the doubled place and size: {frame1} -> {frame2}",
                  f"expected {doubled(frame1)} within 2 px")
    client1, client2 = one["Form1 client"], two["Form1 client"]
    checks.expect(all(c2 >= d - 2 for c2, d in zip(client2[2:], doubled(client1[2:]))),
                  f"Form1's client area holds the doubled layout: {client1[2:]} -> {client2[2:]}",
                  f"smaller than {doubled(client1[2:])}")
    menu1, menu2 = one["menu bar height"][0], two["menu bar height"][0]
    checks.expect(abs(menu2 - 2 * menu1) <= 2,
                  f"the menu bar's height doubles with its font: {menu1} -> {menu2}")


def check_scales(checks, desktop, binary):
    desktop.start_x(*SCREEN)
    desktop.start_window_manager()
    geometry = {}
    for scale in (1, 2):
        run = Run(desktop, binary, scale)
        try:
            form1 = run.show_windows()
            checks.expect(True, f"at scale {scale}, clicks at the scaled places open the "
                          "selector and row 2's page")
            if scale == 2 and os.environ.get("CLUBDESK_SAVE_SHOTS"):
                run.save_shot(form1)
            geometry[scale] = run.geometry
        finally:
            desktop.stop_last()
    compare(checks, geometry[1], geometry[2])


def main(argv):
    return run_checks(argv, ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"),
                      Desktop, check_scales, "both runs showed their windows", BUDGET)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
