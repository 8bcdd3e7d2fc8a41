#!/usr/bin/python3
"""Drives the real clubdesk binary under Xvfb and a window manager, or in a Wayland session
through its XWayland, the way a person would.

Everything is done from outside the process: xdotool moves the mouse and presses keys at screen
positions worked out from the window layout, and xwininfo, xprop and xdotool tell which windows
are mapped, where they are, which lies in front and what the desktop's lists of windows hold.
Under Xvfb, what the screen shows is read from Xvfb's own framebuffer file, the pixels a person
would see. The desktop's session bus offers a global menu, as KDE Plasma's does, which the
program must leave alone.

In a Wayland session the program is started as the desktop starts it, with WAYLAND_DISPLAY and
XDG_SESSION_TYPE=wayland beside XWayland's DISPLAY and no platform chosen: it must choose X
itself. XWayland keeps no screen of its own: the screen is read as the compositor shows it where
the compositor hands it over (KWin), else each window from XWayland, the pixels the program drew
and handed to the compositor (see Desktop.shot).

Usage: e2e_test.py --wm NAME /path/to/clubdesk, NAME one of xsession.WINDOW_MANAGERS, or
       e2e_test.py --wayland NAME /path/to/clubdesk, NAME one of xsession.WAYLAND_SESSIONS.
"""

import argparse
import configparser
import functools
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
EMULATE_INPUT = os.path.join(HERE, "..", "support", "emulate_input.py")

import xsession
from frame_history import shown_geometries, watch_command
from screen import Shot, read_kwin_screen, text_runs
from shadow_check import check_no_shadow
from window_icon import differences, png_argb, window_icons
from xsession import Failure, XSession, run_checks, until_steady

SCREEN = (1280, 1024)
WAIT = 8.0  # seconds any single expected change may take before the test fails
wait_until = functools.partial(xsession.wait_until, timeout=WAIT)
EXIT_WAIT = 5.0

# Screen layout the program puts its windows in.
FORM1_OUTER = (190, 133, 783, 577)
MATCH_PAGE_WIDTH = {"Form2": 767, "Form3": 764, "Form4": 767, "Form5": 767, "Form7": 771,
                    "Form8": 763}
MATCH_PAGE_AT = (195, 185)  # or just below the menu bar, where that ends lower
MATCH_PAGE_HEIGHT = 490
FORM10_RECT = (192, 185, 761, 506)
FORM12_RECT = (31, 133, 152, 244)
# Where the pointer rests between runs: on the empty desktop, clear of every window the program
# shows and of the screen's corners, which desktops make active (KWin's top left opens Overview).
POINTER_REST = (SCREEN[0] - 100, SCREEN[1] - 100)
DESKTOP_ENTRY = os.path.join(HERE, "..", "..", "packaging", "io.github.clubdesk.Clubdesk.desktop")
OFF_THE_LISTS = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
# How many times the main window is minimized and restored with a page and the selector shown.
MINIMIZE_ROUNDS = {"xfwm4": 20}
# The sizes of the program's icon that each window names, and the one compared pixel by pixel
# with the PNG the package installs: the taskbars' size.
ICON_SIZES = (16, 32, 48, 64, 128)
ICON_COMPARED = 32

# Form1, relative to the client area below the menu bar.
PANEL1 = (8, 16, 321, 217)
BUTTON8 = (8, 240, 97, 33)  # "Мачове"
BUTTON9 = (112, 240, 105, 33)  # "Към регистрация"
MENU_BAR_ITEMS = ["начало", "Регистрация", "Отбори", "Разходи", "Изход"]
START_MENU_ITEMS = ["Начало", "текущи мачове"]
CLUB_MENU_ITEMS = ["Дунав", "ЦСКА", "Левски", "Arsenal", "Liverpool", "Man united", "Бенковски"]

# Match pages, relative to the page.
BUY_BUTTON = (408 + 8, 24 + 64, 161, 17)  # "Купи билет" inside its group box
COUNT_FIELD = (408 + 176, 24 + 64, 25, 21)

PAGE_EXPENSES_BUTTON = (408, 192, 209, 57)  # "Разходи"

# The registration page, relative to the page: "Въведи данни" inside its panel.
SUBMIT_BUTTON = (7 + 344, 5 + 96, 145, 89)

# Form12's radio items: group box at 8,8; items below a 15 pixel caption, 29 pixels apart.
SELECTOR_ITEMS = ["Дунав (Русе)", "ЦСКА", "Левски ", "Arsenal", "Liverpool", "Manchester United",
                  "Бенковски (Бяла)"]


def selector_item_rect(index):
    return (8 + 8, 8 + 15 + index * 29 + (29 - 17) // 2, 113, 17)


def next_match_button(row):
    """The "следващ мач" button of a club row, relative to Form1's client area."""
    return (PANEL1[0] + 240, PANEL1[1] + 24 + 24 * (row - 1), 73, 17)


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


# ---------------------------------------------------------------------------------------------
# The X session


class Desktop(XSession):
    def __init__(self, window_manager, wayland, screen=SCREEN, scale=1):
        super().__init__("clubdesk-e2e-")
        self.wayland = wayland
        self.window_manager = window_manager
        self.screen, self.scale = screen, scale  # a Wayland session's, in device pixels
        self.screen_shown = not wayland  # whether the screen as shown can be read; see shot()
        # What the pointer's moves are divided by; learned at the first move where it may not
        # be 1 (see move_pointer).
        self.motion_divisor = None if wayland and scale != 1 else 1
        if not wayland:
            self.env["QT_QPA_PLATFORM"] = "xcb"

    def start(self):
        if self.wayland:
            self.start_session_bus()
            self.start_menu_registrar()
            self.start_wayland_session(self.window_manager, *self.screen, self.scale)
        else:
            framebuffer = os.path.join(self.workdir, "fb")
            os.makedirs(framebuffer)
            self.start_x(*SCREEN, "-fbdir", framebuffer)
            self.start_session_bus()
            self.start_menu_registrar()
            self.start_window_manager(self.window_manager)
        self.spawn("frames", watch_command())
        # KWin's pictures are in the desktop's own pixels, which a scaled session's X programs do
        # not share: there each window is read from XWayland.
        if self.window_manager == "kde" and self.scale == 1:
            try:
                read_kwin_screen(self.env["DBUS_SESSION_BUS_ADDRESS"], (0, 0, 1, 1))
                self.screen_shown = True
            except Failure as failure:
                print(f"      KWin shows its screen to no one here ({failure}): each window is "
                      "read from XWayland instead", flush=True)

    # What can be seen from outside.

    def forms(self):
        return self.visible("^Form")

    def stacking(self):
        """Managed windows, bottom first."""
        text = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").partition("#")[2]
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", text)]

    def frame_of(self, window):
        """The window manager's frame around window: its ancestor just below the root."""
        while True:
            tree = self.run("xwininfo", "-tree", "-id", str(window))
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                return window
            window = parent

    def frame_history(self, window):
        """Every place and size window's frame had while it was on screen."""
        frame = self.frame_of(window)
        # A frame window no larger than the window holds no frame, and a window left unwrapped
        # (KWin 6.7 in a Wayland session) has none: the compositor draws it.
        drawn_outside = frame == window or self.client_rect(frame) == self.client_rect(window)
        return shown_geometries(self.log_text("frames"), frame, window, drawn_outside)

    def entries(self, pid):
        """The desktop's list of managed windows (the taskbar's and pager's source) that belong
        to process pid, as {name: set of _NET_WM_STATE atoms}."""
        listed = re.findall(r"0x[0-9a-f]+", self.run("xprop", "-root", "_NET_CLIENT_LIST"))
        found = {}
        for window in listed:
            if self.property(window, "_NET_WM_PID") != str(pid):
                continue
            name = self.property(window, "WM_NAME").strip('"')
            found[name] = set(re.findall(r"\w+", self.property(window, "_NET_WM_STATE")))
        return found

    def active_window(self):
        out = self.run("xdotool", "getactivewindow").strip()
        return int(out) if out.isdigit() else None

    def shot(self, window):
        """What the screen shows where window lies, read by screen position.

        Under Xvfb that is its framebuffer, the whole screen, and in KDE's Wayland session
        what KWin shows there, where it can: its screenshots need it to composite with OpenGL,
        which KWin 6 does only on a GPU's render node. Mutter without GNOME Shell hands the
        screen over only as a PipeWire screen cast, and XWayland keeps no screen of its own (a
        GetImage of its root fails): elsewhere the window is read from XWayland (GetImage), which
        holds what the program drew and handed the compositor to show. Windows in front of it
        are not in that picture, which the checks of stacking cover instead.
        """
        if not self.wayland:
            with open(os.path.join(self.workdir, "fb", "Xvfb_screen0"), "rb") as framebuffer:
                return Shot.from_xwd(framebuffer.read())
        if self.screen_shown:
            area = self.client_rect(window) if window else (0, 0, *self.screen)
            return read_kwin_screen(self.env["DBUS_SESSION_BUS_ADDRESS"], area)

        def read():
            place = self.client_rect(window)[:2]
            try:
                data = subprocess.run(["import", "-window", str(window), "xwd:-"], env=self.env,
                                      capture_output=True, timeout=xsession.COMMAND_WAIT).stdout
            except subprocess.TimeoutExpired:
                data = b""
            # A window that moved meanwhile would put the pixels in the wrong place.
            return (data, place) if data and self.client_rect(window)[:2] == place else None

        data, place = wait_until(f"the pixels of window {window}", read)
        return Shot.from_xwd(data, origin=place)

    def pictures(self):
        """What the screen showed, as (name, Shot) pairs to keep: the screen where it can be
        read, else each mapped window of the program."""
        if self.screen_shown:
            return [("screen", self.shot(None))]
        return [(name, self.shot(window)) for name, window in sorted(self.forms().items())]

    # What a person does.

    def pointer(self):
        found = re.match(r"x:(\d+) y:(\d+)", self.run("xdotool", "getmouselocation"))
        return (int(found.group(1)), int(found.group(2))) if found else None

    def emulate(self, *action):
        """Moves, clicks or presses keys as a person does; see emulate_input.py."""
        self.run(sys.executable, EMULATE_INPUT, *map(str, action), check=True)

    def click(self, x, y):
        self.move_pointer(x, y)
        time.sleep(0.05)
        self.emulate("click", 1)

    def move_pointer(self, x, y):
        """Moves the pointer to x, y and waits until the X server has it there.

        KWin 6.7 takes the motion that XWayland hands it through libei in its own logical
        pixels, not XWayland's: in a session scaled 2x whose X programs scale themselves, a move
        to x, y lands at 2x, 2y. Where the first move falls short so, each move of the session is
        divided by its scale, and lands within that many pixels of the point."""
        if self.motion_divisor is None:
            self.emulate("move", x, y)
            try:
                wait_until(f"the pointer to reach {x},{y}", lambda: self.pointer() == (x, y),
                           timeout=1)
                self.motion_divisor = 1
                return
            except Failure:
                self.motion_divisor = self.scale
        divisor = self.motion_divisor

        def there():
            at = self.pointer()
            return at and abs(at[0] - x) < divisor and abs(at[1] - y) < divisor

        self.emulate("move", x // divisor, y // divisor)
        wait_until(f"the pointer to reach {x},{y}", there)

    def key(self, chord):
        """Presses a chord such as "shift+F10"."""
        self.emulate("key", chord)

    def rest_pointer(self):
        """Moves the pointer to the empty desktop, as a hand leaves the mouse there.

        Where XWayland hands emulated input to the compositor (KWin 6.7), the X server no longer
        learns where the pointer went once it is over no X window, so the move is not waited for:
        the next program takes far longer to show its first window.
        """
        self.emulate("move", *(at // (self.motion_divisor or 1) for at in POINTER_REST))

    def property(self, window, name):
        """What xprop says of one property, after its "="; window may be "-root"."""
        target = ["-root"] if window == "-root" else ["-id", str(window)]
        return self.run("xprop", *target, name).partition("=")[2].strip()


# ---------------------------------------------------------------------------------------------
# The program


class Clubdesk:
    """One run of the program on the desktop, with what the test has learnt of its main window."""

    def __init__(self, desktop, binary):
        self.desktop = desktop
        self.process = desktop.spawn("clubdesk", [binary])
        self.form1 = wait_until("Form1 to be mapped", lambda: self.alive() and
                                desktop.forms().get("Form1"), timeout=15)
        self._wait_settled(self.form1)
        self.client = None  # screen origin of the client area below the menu bar
        self.menu_items = {}  # caption: screen point to click

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"clubdesk ended unexpectedly with code {self.process.returncode}")
        return True

    def _wait_settled(self, window):
        """The main window fits its frame once it is framed: wait until its place stops changing."""
        time.sleep(0.2)
        until_steady("Form1's geometry to settle", lambda: self.desktop.outer_rect(window), WAIT)

    def learn_client_area(self):
        """Finds the menu bar height on screen, from where Panel1's raised edge is drawn."""
        x0, y0, width, _ = self.desktop.client_rect(self.form1)

        def locate():
            shot = self.desktop.shot(self.form1)
            left, right = x0 + PANEL1[0], x0 + PANEL1[0] + PANEL1[2] - 2
            for y in range(y0 + PANEL1[1], y0 + PANEL1[1] + 80):
                edge = shot.rgb(left, y)
                if (edge != shot.rgb(left - 1, y) and edge != shot.rgb(left, y - 1) and
                    all(shot.rgb(x, y) == edge for x in range(left, right))):
                    return shot, y - PANEL1[1] - y0
            return None

        shot, height = wait_until("Panel1 to be drawn on Form1", locate)
        # The big buttons sit below it at the laid-out distance: their top edge confirms the height.
        bx, by = x0 + BUTTON8[0] + 2, y0 + height + BUTTON8[1]
        span = range(bx, bx + BUTTON8[2] - 4)
        background = shot.rgb(bx, by - 1)
        if not all(shot.rgb(x, by - 1) == background != shot.rgb(x, by) for x in span):
            raise Failure(f"menu bar height {height} from Panel1 does not put the top edge of "
                          f"\"Мачове\" at client y {height + BUTTON8[1]}")
        self.client = (x0, y0 + height)
        self.menu_items = self._menu_bar_items(shot, x0, y0, width, height)
        return height

    def _menu_bar_items(self, shot, x0, y0, width, height):
        ink = lambda x: any(shot.dark(x, y) for y in range(y0 + 2, y0 + height - 2))
        runs = text_runs(ink, x0, x0 + width, gap=5)
        if len(runs) != len(MENU_BAR_ITEMS):
            raise Failure(f"menu bar shows {len(runs)} captions, expected {len(MENU_BAR_ITEMS)}")
        return {name: (sum(run) // 2, y0 + height // 2) for name, run in zip(MENU_BAR_ITEMS, runs)}

    def click_client(self, rect):
        x, y = centre(rect)
        self.desktop.click(self.client[0] + x, self.client[1] + y)

    def click_in(self, window, rect):
        x0, y0, _, _ = self.desktop.client_rect(window)
        x, y = centre(rect)
        self.desktop.click(x0 + x, y0 + y)

    def click_menu_bar(self, name):
        self.desktop.click(*self.menu_items[name])

    def click_menu_bar_empty(self):
        x = max(x for x, _ in self.menu_items.values()) + 150
        self.desktop.click(x, self.menu_items["Изход"][1])

    def choose(self, menu, item, items):
        """Opens a menu of the menu bar and clicks one of its items."""
        popup, found = self.open_menu(lambda: self.click_menu_bar(menu), f"menu \"{menu}\"",
                                      items)
        px, _, pw, _ = self.desktop.client_rect(popup)
        self.desktop.click(px + pw // 3, sum(found[items.index(item)]) // 2)
        wait_until(f"menu \"{menu}\" to close", lambda: popup not in self._app_windows())

    def open_menu(self, act, what, items):
        """Does act, which opens one menu of the program showing items; returns the menu's
        window and the vertical spans of its rows on screen."""
        before = set(self._app_windows())
        act()
        opened = wait_until(f"{what} to open",
                            lambda: self.alive() and (set(self._app_windows()) - before))
        if len(opened) != 1:
            raise Failure(f"{what} opened {len(opened)} windows")
        popup = opened.pop()
        px, py, pw, ph = self.desktop.client_rect(popup)

        def rows():
            shot = self.desktop.shot(popup)

            def ink(y):
                # Text stands out from its row's ground, the menu's or the current item's.
                row = [sum(shot.rgb(x, y)) for x in range(px + 2, px + pw - 2)]
                ground = max(set(row), key=row.count)
                return any(abs(value - ground) > 3 * 64 for value in row)

            found = text_runs(ink, py + 1, py + ph - 1, gap=3)
            return found if len(found) == len(items) else None

        return popup, wait_until(f"{what} to show {len(items)} items", rows)

    def _app_windows(self):
        return [int(w) for w in self.desktop.search("--onlyvisible", "--classname", "clubdesk")]

    def wait_exit(self, watch=lambda: None):
        """The exit code, or None if still running after EXIT_WAIT s; calls watch meanwhile."""
        deadline = time.monotonic() + EXIT_WAIT
        while self.process.poll() is None and time.monotonic() < deadline:
            watch()
            time.sleep(0.05)
        return self.process.poll()

    def exit_detail(self, code):
        if code is None:
            return f"still running after {EXIT_WAIT:.0f} s, mapped: {sorted(self.desktop.forms())}"
        return f"code {code}"


# ---------------------------------------------------------------------------------------------
# The scenarios


def above(stacking, upper, lower):
    return upper in stacking and lower in stacking and stacking.index(upper) > stacking.index(lower)


def check_place(checks, desktop, app, name, window, laid_out):
    """A page lies where its layout puts it, or just below the main window's menu bar where
    that ends lower; it never covers the menu bar. It has no frame."""
    x, y, width, height = laid_out
    menu_bar_bottom = app.client[1]
    expected = (x, max(y, menu_bar_bottom), width, height)
    rect, client = desktop.outer_rect(window), desktop.client_rect(window)
    checks.expect(client == expected and rect == expected and expected[1] >= menu_bar_bottom,
                  f"{name} borderless at {expected}, clear of the menu bar ending at y "
                  f"{menu_bar_bottom}", f"client {client}, frame {rect}")


def check_page(checks, desktop, app, name, window):
    check_place(checks, desktop, app, name, window,
                (*MATCH_PAGE_AT, MATCH_PAGE_WIDTH[name], MATCH_PAGE_HEIGHT))


def check_entries(checks, desktop, app, shown):
    """The desktop lists the shown windows, but only the main window for its taskbar, pager
    and window switcher."""
    entries = desktop.entries(app.process.pid)
    # Each of the two, for a taskbar and for a pager (Xfce's and Plasma's show every window
    # listed for them as one of its own).
    wrong = [name for name, states in entries.items()
             if (states & OFF_THE_LISTS if name == "Form1" else OFF_THE_LISTS - states)]
    checks.expect(set(entries) == set(shown) and not wrong,
                  f"one desktop entry: Form1 listed for the taskbar and the pager, "
                  f"{', '.join(shown[1:])} for neither",
                  f"listed {entries}")


def check_icon(checks, desktop, window, name):
    """The window names the program's ticket as its icon, at each size built in; Form1 from
    just after its first frame (before, Qt names a stand-in of its own)."""
    wanted = {(size, size) for size in ICON_SIZES}
    icons, why = {}, ""

    def named():
        icons.clear()
        icons.update(window_icons(functools.partial(desktop.run, check=True), window))
        return set(icons) == wanted

    try:
        wait_until(f"{name} to name the program's icon", named)
    except Failure as failure:
        why = f": {failure}"  # the check below says what it named
    if not checks.expect(set(icons) == wanted, f"{name}'s icon comes in the sizes {ICON_SIZES}",
                         f"sizes {sorted(icons)}{why}"):
        return
    wrong = differences(icons[(ICON_COMPARED, ICON_COMPARED)], png_argb(ICON_COMPARED))
    checks.expect(not wrong, f"{name}'s icon at {ICON_COMPARED} px is the ticket of "
                  f"packaging/icons", f"{wrong} of {ICON_COMPARED * ICON_COMPARED} pixels differ")


def startup_wm_class():
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(DESKTOP_ENTRY, encoding="utf-8")
    return entry["Desktop Entry"]["StartupWMClass"]


def wait_forms(desktop, app, names, what):
    """Waits until exactly these Form windows are mapped; returns them as {name: id}."""
    want = set(names)
    seen = {}

    def mapped():
        app.alive()
        seen.clear()
        seen.update(desktop.forms())
        return set(seen) == want

    try:
        wait_until("", mapped)
    except Failure:
        raise Failure(f"{what}: expected mapped forms {sorted(want)}, got {sorted(seen)}") from None
    return dict(seen)


def wait_dialog(desktop, app):
    dialog = wait_until("the question titled \"clubdesk\"",
                        lambda: app.alive() and desktop.visible("^clubdesk$").get("clubdesk"))
    wait_until("the question to take the keyboard", lambda: desktop.active_window() == dialog)
    return dialog


def main_run(checks, desktop, binary):
    app = Clubdesk(desktop, binary)

    # Only the main window, framed where the layout says from the moment it appears.
    form1 = app.form1
    forms = desktop.forms()
    checks.expect(set(forms) == {"Form1"}, "at start only Form1 is mapped", str(sorted(forms)))
    outer, client = desktop.outer_rect(form1), desktop.client_rect(form1)
    checks.expect(outer == FORM1_OUTER, f"Form1 frame at {FORM1_OUTER}", f"got {outer}")
    history = desktop.frame_history(form1)
    checks.expect(len(history) == 1, "Form1's frame never changed place or size on screen",
                  f"it was {history}")
    menu_bar_height = app.learn_client_area()
    print(f"      {desktop.window_manager}: Form1 frame {outer}, client {client}, frame extents "
          f"{desktop.frame_extents(form1)}, menu bar height {menu_bar_height}, ending at y "
          f"{app.client[1]}")
    checks.expect(not desktop.log_text("registrar").count("RegisterWindow"),
                  "the menu bar stays in the window although the desktop offers a global menu",
                  desktop.log_text("registrar"))

    # What the desktop shows for the program: one entry, named for the application when
    # iconified, of the class the menu entry names.
    icon_names = (desktop.property(form1, "_NET_WM_ICON_NAME"),
                  desktop.property(form1, "WM_ICON_NAME"))
    checks.expect(icon_names == ('"clubdesk"', '"clubdesk"'),
                  "Form1's icon name is the application's title", str(icon_names))
    wm_class = re.findall(r'"([^"]*)"', desktop.property(form1, "WM_CLASS"))
    checks.expect(wm_class[-1:] == [startup_wm_class()],
                  f"Form1's class matches the menu entry's StartupWMClass {startup_wm_class()}",
                  str(wm_class))
    # KDE's taskbar finds the menu entry by its file's name, GNOME's mutter by the application's
    # id, which is the same name.
    entry = os.path.basename(DESKTOP_ENTRY).removesuffix(".desktop")
    named = {atom: desktop.property(form1, atom)
             for atom in ("_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID")}
    checks.expect(set(named.values()) == {f'"{entry}"'},
                  f"Form1 names its menu entry {entry} for KDE's and GNOME's taskbars", str(named))
    check_icon(checks, desktop, form1, "Form1")

    # Row 2's next match opens Form3 in front; two purchases count up on the page.
    app.click_client(next_match_button(2))
    forms = wait_forms(desktop, app, ["Form1", "Form3"], "after \"следващ мач\" of row 2")
    form3 = forms["Form3"]
    check_page(checks, desktop, app, "Form3", form3)
    checks.expect(above(desktop.stacking(), form3, form1), "Form3 in front of Form1",
                  str(desktop.stacking()))
    x0, y0, _, _ = desktop.client_rect(form3)
    button = (x0 + BUY_BUTTON[0], y0 + BUY_BUTTON[1], BUY_BUTTON[2], BUY_BUTTON[3])
    count_field = page_count_field(desktop, form3)

    def empty_count_field():
        # Form1 shows nothing where the button lies, and a window read on its own shows only
        # itself, so a drawn button means the page is painted.
        shot = desktop.shot(form3)
        field = shot.region(count_field)
        return field if len(set(shot.region(button))) > 1 and len(set(field)) == 1 else None

    def count_field_unlike(old):
        now = desktop.shot(form3).region(count_field)
        return now if now != old else None

    field = wait_until("Form3 to be painted with an empty count field", empty_count_field)
    check_no_shadow(checks, desktop, "Form3", form3, form1)
    for purchase in (1, 2):
        app.click_in(form3, BUY_BUTTON)
        field = wait_until(f"the count field to change after purchase {purchase}",
                           lambda old=field: count_field_unlike(old))
    checks.expect(not desktop.visible("^clubdesk$") and app.alive(),
                  "two purchases on Form3 count on the page and raise no message")

    # A click on the main window brings it in front; the page stays mapped behind it.
    app.click_menu_bar_empty()
    wait_until("Form1 to come in front of Form3 after a click on its menu bar",
               lambda: above(desktop.stacking(), form1, form3))
    checks.expect(form3 in desktop.forms().values(), "Form3 stays mapped behind Form1")
    app.choose("Отбори", "ЦСКА", CLUB_MENU_ITEMS)
    time.sleep(0.3)  # give a wrong raise or an unmapping the chance to happen
    forms, stacking = desktop.forms(), desktop.stacking()
    checks.expect(set(forms) == {"Form1", "Form3"} and above(stacking, form1, form3),
                  "re-opening the shown page leaves it mapped behind Form1",
                  f"mapped {sorted(forms)}, stacking {stacking}")
    app.choose("Отбори", "Левски", CLUB_MENU_ITEMS)
    forms = wait_forms(desktop, app, ["Form1", "Form4"], "after menu Отбори → Левски")
    form4 = forms["Form4"]
    check_page(checks, desktop, app, "Form4", form4)
    checks.expect(above(desktop.stacking(), form4, form1), "Form4 in front of Form1",
                  str(desktop.stacking()))

    # The club selector beside the main window picks the page.
    app.choose("начало", "текущи мачове", START_MENU_ITEMS)
    forms = wait_forms(desktop, app, ["Form1", "Form12"], "after menu начало → текущи мачове")
    form12 = forms["Form12"]
    rect = desktop.outer_rect(form12)
    checks.expect(rect == FORM12_RECT and desktop.client_rect(form12) == FORM12_RECT,
                  f"Form12 borderless at {FORM12_RECT}", f"got {rect}")
    app.click_in(form12, selector_item_rect(SELECTOR_ITEMS.index("Arsenal")))
    forms = wait_forms(desktop, app, ["Form1", "Form12", "Form5"], "after selecting Arsenal")
    form5 = forms["Form5"]
    check_page(checks, desktop, app, "Form5", form5)
    app.click_in(form12, selector_item_rect(SELECTOR_ITEMS.index("Liverpool")))
    time.sleep(0.3)  # Liverpool plays on the same page: nothing may flicker away
    forms = desktop.forms()
    checks.expect(forms == {"Form1": form1, "Form12": form12, "Form5": form5},
                  "selecting Liverpool keeps Form5 and Form12 mapped", str(sorted(forms)))
    check_entries(checks, desktop, app, ["Form1", "Form12", "Form5"])

    # "Изход" answered No keeps the program; closing the main window ends it with a page shown.
    app.click_menu_bar("Изход")
    dialog = wait_dialog(desktop, app)
    check_icon(checks, desktop, dialog, "the question")
    desktop.key("Escape")
    wait_until("the question to go after Escape",
               lambda: app.alive() and dialog not in desktop.visible("^clubdesk$").values())
    time.sleep(0.5)
    checks.expect(app.process.poll() is None and "Form5" in desktop.forms(),
                  "Escape answers No: still running with Form5 shown")
    desktop.run("wmctrl", "-i", "-c", hex(form1), check=True)
    questions = set()
    code = app.wait_exit(watch=lambda: questions.update(desktop.visible("^clubdesk$").values()))
    checks.expect(not questions, "closing the main window asks nothing")
    checks.expect(code == 0, "closing the main window (Form12 and Form5 shown) ends the program "
                  "with code 0", app.exit_detail(code))


def close_run(checks, desktop, binary):
    """With one page in front and no selector, alt+F4 on the main window ends the run.

    In a Wayland session the compositor takes Alt+F4 from the keyboard it reads itself, which
    keys made up inside XWayland (xdotool's) never reach; there the window manager is asked to
    close the window, as it does on Alt+F4 (_NET_CLOSE_WINDOW, as wmctrl -c sends).
    """
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(next_match_button(7))
    forms = wait_forms(desktop, app, ["Form1", "Form8"], "after \"следващ мач\" of row 7")
    check_page(checks, desktop, app, "Form8", forms["Form8"])
    app.click_menu_bar_empty()
    wait_until("Form1 to take the keyboard after a click on its menu bar",
               lambda: desktop.active_window() == app.form1)
    if desktop.wayland:
        desktop.run("wmctrl", "-i", "-c", hex(app.form1), check=True)
        how = "closing the main window through the window manager"
    else:
        desktop.key("alt+F4")
        how = "alt+F4 on the main window"
    questions = set()
    code = app.wait_exit(watch=lambda: questions.update(desktop.visible("^clubdesk$").values()))
    checks.expect(not questions and code == 0, f"{how} (Form8 shown) ends the program with code "
                  "0, asking nothing",
                  f"{app.exit_detail(code)}, questions seen: {len(questions)}")


def exit_run(checks, desktop, binary):
    """A visit through the selector and the registration, ended through the menu."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(BUTTON8)
    forms = wait_forms(desktop, app, ["Form1", "Form12"], "after \"Мачове\"")
    app.click_in(forms["Form12"], selector_item_rect(SELECTOR_ITEMS.index("Manchester United")))
    forms = wait_forms(desktop, app, ["Form1", "Form12", "Form7"],
                       "after selecting Manchester United")
    check_page(checks, desktop, app, "Form7", forms["Form7"])
    app.click_menu_bar("Регистрация")
    forms = wait_forms(desktop, app, ["Form1", "Form10"], "after menu Регистрация")
    check_place(checks, desktop, app, "Form10", forms["Form10"], FORM10_RECT)
    app.click_menu_bar("Изход")
    wait_dialog(desktop, app)
    desktop.key("Return")
    code = app.wait_exit()
    checks.expect(code == 0, "\"Изход\" answered Yes (Form10 shown) ends the program "
                  "with code 0", app.exit_detail(code))


def focus_run(checks, desktop, binary):
    """The keyboard stays where the user is: a box over a page hands it back to the page, and a
    page that goes hands it to the main window, each with its focus where it was. Window managers
    differ in where they put the keyboard after a window goes (some pass it to the main window
    behind a page), so Space after Enter shows whose control it reaches."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(BUTTON9)  # "Към регистрация", which keeps the main window's focus
    form10 = wait_forms(desktop, app, ["Form1", "Form10"], "after \"Към регистрация\"")["Form10"]
    wait_until("Form10 to take the keyboard", lambda: desktop.active_window() == form10)

    def answer_with_enter(what, keyboard, name, on_the_way=()):
        """Enter on the box that what raised; true if the keyboard then went to keyboard, and on
        the way to no window but those of on_the_way: a screen reader speaks each."""
        dialog = wait_dialog(desktop, app)

        def answer():
            desktop.key("Return")
            wait_until(f"the box raised by {what} to go after Enter",
                       lambda: app.alive() and dialog not in desktop.visible("^clubdesk$").values())
            try:
                wait_until(f"{name} to take the keyboard",
                           lambda: desktop.active_window() == keyboard)
            except Failure:
                pass  # the check below says where it went
            time.sleep(0.3)  # a window manager's late move would show here

        passed = active_windows_while(desktop, answer)
        strays = [w for w in passed if w not in (0, dialog, keyboard, *on_the_way)]
        checks.expect(not strays, f"after the box raised by {what} is answered, no other window "
                      "has the keyboard on the way to " + name,
                      ", ".join(f"{w} ({window_name(desktop, w)})" for w in strays))
        active = desktop.active_window()
        return checks.expect(active == keyboard, f"after the box raised by {what} is answered with "
                             f"Enter, {name} has the keyboard",
                             f"the active window is {active} ({window_name(desktop, active)})")

    def space_presses(what, happens):
        desktop.key("space")
        try:
            happens()
            failure = ""
        except Failure as why:
            failure = str(why)
        return checks.expect(not failure, f"the next Space presses {what} again", failure)

    # With every field empty "Въведи данни" says so in a box, over the page, as often as asked.
    app.click_in(form10, SUBMIT_BUTTON)
    if not answer_with_enter("a click on \"Въведи данни\"", form10, "Form10"):
        return
    if not space_presses("the page's \"Въведи данни\"", lambda: wait_dialog(desktop, app)):
        return
    if not answer_with_enter("Space on \"Въведи данни\"", form10, "Form10"):
        return
    # Tab, Tab to "Към Начало": without a summary it warns, then the page goes.
    for key in ("Tab", "Tab", "space"):
        desktop.key(key)
    # The box hands the keyboard to the page it came over, which then goes.
    if not answer_with_enter("\"Към Начало\" without a summary", app.form1, "Form1", [form10]):
        return
    wait_forms(desktop, app, ["Form1"], "after \"Към Начало\"")
    if not space_presses("the main window's \"Към регистрация\"",
                         lambda: wait_forms(desktop, app, ["Form1", "Form10"],
                                            "after Space on the main window")):
        return
    # The main window's "Разходи" with the registration behind it and no summary: a box, then
    # the registration named again, which stays where it is. Whatever the window manager raises
    # as the box goes, the main window the user acted in stays in front with the keyboard.
    app.click_menu_bar("Разходи")
    if not answer_with_enter("the main window's \"Разходи\" over the registration", app.form1,
                             "Form1"):
        return
    stacking = desktop.stacking()
    checks.expect(above(stacking, app.form1, form10), "then the main window stays in front of the "
                  "registration", f"stacking {stacking}")


def closed_selector_run(checks, desktop, binary):
    """The club selector closed by the desktop with a page shown (a pager's or a task manager's
    close, Alt+F4 where the window manager offers it): the keyboard goes to the page, and on the
    way to no other window, which a screen reader would speak."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(BUTTON8)
    form12 = wait_forms(desktop, app, ["Form1", "Form12"], "after \"Мачове\"")["Form12"]
    picked = selector_item_rect(SELECTOR_ITEMS.index("ЦСКА"))
    app.click_in(form12, picked)
    form3 = wait_forms(desktop, app, ["Form1", "Form12", "Form3"], "after picking ЦСКА")["Form3"]
    wait_until("Form3 to take the keyboard", lambda: desktop.active_window() == form3)
    app.click_in(form12, picked)  # the club picked already: nothing happens but the click
    wait_until("the selector to take the keyboard", lambda: desktop.active_window() == form12)

    def close():
        desktop.run("wmctrl", "-i", "-c", hex(form12), check=True)
        wait_forms(desktop, app, ["Form1", "Form3"], "after the selector is closed")
        try:
            wait_until("Form3 to take the keyboard", lambda: desktop.active_window() == form3)
        except Failure:
            pass  # the check below says where it went
        time.sleep(0.3)  # a window manager's late move would show here

    strays = [w for w in active_windows_while(desktop, close) if w not in (0, form12, form3)]
    active = desktop.active_window()
    checks.expect(active == form3 and not strays,
                  "the selector closed by the desktop hands the keyboard to the page, and to no "
                  "other window on the way",
                  f"the active window is {active} ({window_name(desktop, active)}); on the way: "
                  + ", ".join(f"{w} ({window_name(desktop, w)})" for w in strays))
    failure = space_buys(desktop, form3)
    checks.expect(not failure, "the next Space buys a ticket on the page", failure)


def active_windows_while(desktop, act):
    """Each window that _NET_ACTIVE_WINDOW names while act runs, in order: a change that lasts a
    few milliseconds is missed by polling, so the root's property is watched."""
    spy = subprocess.Popen(
        ["stdbuf", "-oL", "xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"], env=desktop.env,
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        spy.stdout.readline()  # the value before: the watch has begun
        act()
    finally:
        spy.terminate()
        out = spy.communicate(timeout=10)[0]
    return [int(w, 16) for w in re.findall(r"window id # (0x[0-9a-fA-F]+)", out)]


def window_name(desktop, window):
    return desktop.property(window, "WM_NAME") if window else "none"


def keyboard_run(checks, desktop, binary):
    """The menus from the keyboard, as on the desktops' own programs: F10 takes the menu bar as
    Alt does, on a page too, where it brings the main window in front as a click on its menu bar
    would; Shift+F10 and the Menu key open the focused control's context menu with its first item
    current, so that Enter picks it."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    wait_until("Form1 to take the keyboard", lambda: desktop.active_window() == app.form1)

    def open_page():
        app.click_client(next_match_button(7))
        form8 = wait_forms(desktop, app, ["Form1", "Form8"], "after \"следващ мач\" of row 7")
        wait_until("Form8 to take the keyboard", lambda: desktop.active_window() == form8["Form8"])

    def asks_to_leave():
        dialog = wait_dialog(desktop, app)
        desktop.key("Escape")
        wait_until("the question to go after Escape",
                   lambda: app.alive() and dialog not in desktop.visible("^clubdesk$").values())
        return True

    def main_window_active():
        # A person sees the main window come in front before the next key.
        wait_until("Form1 to take the keyboard", lambda: desktop.active_window() == app.form1)

    # (what, before, keys and waits, the menu's items, keys that close it, then)
    cases = (("F10 then Down opens the menu \"начало\"", None, ["F10", "Down"], START_MENU_ITEMS,
              ["Escape", "Escape"], None),
             ("Shift+F10 in the club list opens \"изход\"", None, ["shift+F10"], ["изход"],
              ["Escape"], None),
             ("the Menu key in the club list opens \"изход\" current: Enter asks to leave", None,
              ["Menu"], ["изход"], ["Return"], asks_to_leave),
             ("F10 on a page, then Down, opens the main window's menu \"начало\" with the main "
              "window in front", open_page, ["F10", main_window_active, "Down"], START_MENU_ITEMS,
              ["Escape", "Escape"],
              lambda: desktop.active_window() == app.form1 and
              above(desktop.stacking(), app.form1, desktop.forms()["Form8"])))
    for what, before, keys, items, closing, then in cases:
        try:
            if before:
                before()
            popup = app.open_menu(lambda: [k() if callable(k) else desktop.key(k) for k in keys],
                                  what, items)[0]
            for key in closing:
                desktop.key(key)
            wait_until(f"the menu to close after {' '.join(closing)} ({what})",
                       lambda: popup not in app._app_windows())
            failure = "" if not then or then() else "not so after the menu closed"
        except Failure as why:
            failure = str(why)
            for _ in range(2):  # whatever stayed open, so that the next case starts clean
                desktop.key("Escape")
        checks.expect(not failure, what, failure)
    # Leaving with the keyboard alone: F10, along the bar to "Изход", Enter, and Yes.
    desktop.key("F10")
    for _ in MENU_BAR_ITEMS[1:]:
        desktop.key("Right")
    desktop.key("Return")
    wait_dialog(desktop, app)
    desktop.key("Return")
    code = app.wait_exit()
    checks.expect(code == 0, "F10, Right to \"Изход\", Enter and Enter end the program with code 0",
                  app.exit_detail(code))


def together_run(checks, desktop, binary):
    """The program's windows act as one, as the main window's taskbar entry stands for them all:
    minimized with the main window, the page and the club selector leave the screen with it and
    come back with it, the page in front with the keyboard where it was; moved to another
    workspace, they go with it."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(BUTTON8)
    forms = wait_forms(desktop, app, ["Form1", "Form12"], "after \"Мачове\"")
    app.click_in(forms["Form12"], selector_item_rect(SELECTOR_ITEMS.index("ЦСКА")))
    forms = wait_forms(desktop, app, ["Form1", "Form12", "Form3"], "after selecting ЦСКА")
    form1, form3 = app.form1, forms["Form3"]
    wait_until("Form3 to take the keyboard", lambda: desktop.active_window() == form3)

    # Some window managers (xfwm4) gave the keyboard to the selector now and then: many rounds.
    rounds = MINIMIZE_ROUNDS.get(desktop.window_manager, 2)
    left, back = [], []
    for round_ in range(1, rounds + 1):
        desktop.run("xdotool", "windowminimize", str(form1), check=True)
        try:
            wait_until("the page and the selector to leave with the minimized main window",
                       lambda: app.alive() and not set(desktop.forms()) - {"Form1"} and
                       "_NET_WM_STATE_HIDDEN" in desktop.property(form1, "_NET_WM_STATE"))
        except Failure as why:
            left.append(f"round {round_}: {why}; mapped {sorted(desktop.forms())}")
            continue
        desktop.run("wmctrl", "-i", "-a", hex(form1), check=True)  # as a taskbar entry asks
        try:
            wait_forms(desktop, app, ["Form1", "Form12", "Form3"],
                       "after the main window is restored")
            wait_until("Form3 to take the keyboard again",
                       lambda: desktop.active_window() == form3)
            time.sleep(0.3)  # a window manager's late move would show here
            stacking = desktop.stacking()
            if desktop.active_window() != form3 or not above(stacking, form3, form1):
                raise Failure(f"then the active window is "
                              f"{window_name(desktop, desktop.active_window())}, stacking "
                              f"{stacking}")
        except Failure as why:
            active = window_name(desktop, desktop.active_window())
            back.append(f"round {round_}: {why}; the active window is {active}")
    checks.expect(not left, f"minimized ({rounds} times), the main window takes the page and the "
                  "selector with it", "; ".join(left))
    checks.expect(not back, f"restored ({rounds} times), the main window brings them back, the "
                  "page in front with the keyboard", "; ".join(back))
    failure = space_buys(desktop, form3)
    checks.expect(not failure, "the keyboard is back on \"Купи билет\": Space buys a ticket",
                  failure)

    # The desktop's key to minimize the window with the keyboard (kwin's Meta+PgDown) minimizes
    # the page itself, which has no taskbar entry to come back by. Some window managers (mutter)
    # minimize no window without a frame.
    hidden = lambda window: "_NET_WM_STATE_HIDDEN" in desktop.property(window, "_NET_WM_STATE")
    desktop.run("xdotool", "windowminimize", str(form3), check=True)
    try:
        wait_until("the main window to be minimized with the page", lambda: app.alive() and (
            hidden(form1) and not set(desktop.forms()) - {"Form1"}))
        desktop.run("wmctrl", "-i", "-a", hex(form1), check=True)
        wait_forms(desktop, app, ["Form1", "Form12", "Form3"], "after the main window is restored")
        wait_until("Form3 to take the keyboard again", lambda: desktop.active_window() == form3)
        failure = ""
    except Failure as why:
        declined = not hidden(form3) and "Form3" in desktop.forms() and not hidden(form1)
        failure = "" if declined else f"{why}; mapped {sorted(desktop.forms())}"
        if declined:
            print(f"      {desktop.window_manager} does not minimize the page by itself")
    checks.expect(not failure, "the page minimized by the desktop minimizes the program, and "
                  "comes back with the main window", failure)

    workspaces_run(checks, desktop, app, {"Form1": form1, "Form12": forms["Form12"],
                                          "Form3": form3})


class OtherProgram:
    """A window of another program, over the program's windows, that takes the keyboard as the
    user turns to it: xev's, which accepts the keyboard as most programs' windows do."""

    GEOMETRY = "520x360+420+260"  # over the main window and a page's count field

    def __init__(self, desktop):
        self.desktop = desktop
        self.process = desktop.spawn("other", ["xev", "-geometry", self.GEOMETRY,
                                               "-name", "other-program"])
        self.window = wait_until("the other program's window", lambda: int(next(iter(
            desktop.search("--onlyvisible", "--name", "^other-program$")), 0) or 0))

    def take_keyboard(self):
        """The user turns to the other program (a click on its taskbar entry)."""
        self.desktop.run("wmctrl", "-i", "-a", hex(self.window), check=True)
        wait_until("the other program to take the keyboard",
                   lambda: self.desktop.active_window() == self.window)


def back_as_left(desktop, app, page, how):
    """"" where, after the user came back by how, the page is in front of the main window with
    the keyboard and Space buys there, else what is wrong; the state seen is kept for a moment,
    as a window manager's late move would undo it."""
    try:
        wait_until(f"{window_name(desktop, page)} to have the keyboard after {how}",
                   lambda: app.alive() and desktop.active_window() == page)
        time.sleep(0.3)
    except Failure as why:
        active = desktop.active_window()
        return f"{why}; the active window is {active} ({window_name(desktop, active)})"
    stacking = desktop.stacking()
    if desktop.active_window() != page or not above(stacking, page, app.form1):
        return f"the page behind the main window or without the keyboard: stacking {stacking}"
    return space_buys(desktop, page)


def return_run(checks, desktop, binary):
    """Coming back to the program as it was left: the page in front of the main window and the
    keyboard in it, however the user returns, since only the main window has an entry to come
    back by; a box left waiting comes back with the program. Only a press on the main window
    brings it in front of the page."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(next_match_button(2))
    form3 = wait_forms(desktop, app, ["Form1", "Form3"], "after \"следващ мач\" of row 2")["Form3"]
    wait_until("Form3 to take the keyboard", lambda: desktop.active_window() == form3)
    other = OtherProgram(desktop)

    def alt_tab():
        desktop.key("alt+Tab")

    def by_workspace():
        desktop.run("wmctrl", "-s", "0", check=True)

    def away_to_workspace():
        # Away to the second workspace, where the other program is alone.
        count = lambda: int(desktop.property("-root", "_NET_NUMBER_OF_DESKTOPS") or 0)
        if count() < 2:
            desktop.run("wmctrl", "-n", "2")
            wait_until("a second workspace", lambda: count() >= 2, timeout=2)
        desktop.run("wmctrl", "-s", "1", check=True)
        wait_until("the second workspace", lambda: desktop.property(
            "-root", "_NET_CURRENT_DESKTOP") == "1")

    # (how the user comes back, how they went away)
    ways = (("the taskbar entry (_NET_ACTIVE_WINDOW on the main window)",
             lambda: desktop.run("wmctrl", "-i", "-a", hex(app.form1), check=True),
             other.take_keyboard),
            ("the window manager's Alt+Tab", alt_tab, other.take_keyboard),
            ("a return to its workspace", by_workspace, away_to_workspace))
    for how, back, away in ways:
        try:
            in_the_page(desktop, app, form3)
            away()
        except Failure as why:
            print(f"      {desktop.window_manager}: cannot go away for {how} here ({why})")
            continue
        back()
        if how.endswith("Alt+Tab") and not wait_until_or_none(
                lambda: desktop.active_window() != other.window, timeout=1.5):
            print(f"      {desktop.window_manager}: no Alt+Tab in this session")
            continue
        failure = back_as_left(desktop, app, form3, how)
        checks.expect(not failure, f"back by {how}, the page is in front of the main window with "
                      "the keyboard, and Space buys there", failure)

    # A press on the main window's title bar brings it in front of the page, and it stays so. A
    # Wayland compositor takes no press made up inside XWayland on the frames it draws.
    x, y, width, _ = desktop.outer_rect(app.form1)
    top = desktop.frame_extents(app.form1)[2]
    if desktop.wayland:
        print(f"      {desktop.window_manager}: the title bar is the compositor's, which takes no "
              "press made up inside XWayland")
    elif top > 0:
        desktop.click(x + width // 2, y + top // 2)
        try:
            wait_until("Form1 in front with the keyboard after a press on its title bar",
                       lambda: desktop.active_window() == app.form1 and
                       above(desktop.stacking(), app.form1, form3))
            time.sleep(0.5)
            failure = "" if desktop.active_window() == app.form1 and above(
                desktop.stacking(), app.form1, form3) else "the page came back in front"
        except Failure as why:
            failure = f"{why}; stacking {desktop.stacking()}"
        checks.expect(not failure, "a press on the main window's title bar brings it in front of "
                      "the page, and it stays there", failure)
        in_the_page(desktop, app, form3)

    # A box left waiting and minimized comes back with the program, in front with the keyboard.
    app.click_in(form3, PAGE_EXPENSES_BUTTON)  # no registration yet: "Не сте въвели данни"
    dialog = wait_dialog(desktop, app)
    desktop.run("xdotool", "windowminimize", str(dialog), check=True)
    try:
        wait_until("the box to leave the screen", lambda: app.alive() and dialog not in
                   desktop.visible("^clubdesk$").values(), timeout=2)
        minimized = True
    except Failure:
        minimized = False
        print(f"      {desktop.window_manager} does not minimize the box")
    desktop.run("wmctrl", "-i", "-a", hex(app.form1), check=True)
    try:
        wait_until("the box to be shown with the keyboard", lambda: app.alive() and
                   dialog in desktop.visible("^clubdesk$").values() and
                   desktop.active_window() == dialog)
        if minimized:
            stacking = desktop.stacking()
            if not above(stacking, dialog, app.form1):
                raise Failure(f"the box behind the main window: stacking {stacking}")
        desktop.key("Return")
        form10 = wait_forms(desktop, app, ["Form1", "Form10"], "after the box is answered")
        wait_until("Form10 to take the keyboard",
                   lambda: desktop.active_window() == form10["Form10"])
        failure = ""
    except Failure as why:
        active = desktop.active_window()
        failure = f"{why}; the active window is {active} ({window_name(desktop, active)})"
    checks.expect(not failure, "a box minimized comes back in front with the keyboard when the "
                  "main window is activated, and Enter answers it", failure)


def in_the_page(desktop, app, page):
    """The user is back in the ЦСКА page, in front of the main window: where it is not so, the
    page is shown anew through the main window's menu, another club's first."""
    if desktop.active_window() == page and above(desktop.stacking(), page, app.form1):
        return
    app.click_menu_bar_empty()
    app.choose("Отбори", "Левски", CLUB_MENU_ITEMS)
    wait_forms(desktop, app, ["Form1", "Form4"], "after menu Отбори → Левски")
    app.choose("Отбори", "ЦСКА", CLUB_MENU_ITEMS)
    wait_forms(desktop, app, ["Form1", "Form3"], "after menu Отбори → ЦСКА")
    wait_until("Form3 to take the keyboard", lambda: desktop.active_window() == page)


def wait_until_or_none(predicate, timeout):
    try:
        return wait_until("", predicate, timeout=timeout)
    except Failure:
        return None


def space_buys(desktop, page):
    """Presses Space; "" where the page's count field then changes, as a purchase changes it,
    else why not."""
    count_field = page_count_field(desktop, page)
    before = desktop.shot(page).region(count_field)
    desktop.key("space")
    try:
        wait_until("the count field to change after Space",
                   lambda: desktop.shot(page).region(count_field) != before)
        return ""
    except Failure as why:
        return str(why)


def page_count_field(desktop, page):
    """The inside of a match page's count field, on screen."""
    x0, y0, _, _ = desktop.client_rect(page)
    return (x0 + COUNT_FIELD[0] + 3, y0 + COUNT_FIELD[1] + 3, COUNT_FIELD[2] - 6,
            COUNT_FIELD[3] - 6)


def workspaces_run(checks, desktop, app, windows):
    """Moved to the second workspace, the main window takes the others there; they are on it, or
    off the screen with the main window until the user goes there too."""
    workspace = lambda window: desktop.property(window, "_NET_WM_DESKTOP")
    count = lambda: int(desktop.property("-root", "_NET_NUMBER_OF_DESKTOPS") or 0)
    if count() < 2:
        desktop.run("wmctrl", "-n", "2")
        try:
            wait_until("a second workspace", lambda: count() >= 2, timeout=2)
        except Failure:
            print(f"      {desktop.window_manager} keeps one workspace: no move to check")
            return
    form1 = windows["Form1"]
    desktop.run("wmctrl", "-i", "-r", hex(form1), "-t", "1", check=True)
    wait_until("Form1 to be on the second workspace", lambda: workspace(form1) == "1")

    def gone_along():
        mapped = desktop.forms()
        return all(workspace(w) == "1" or name not in mapped for name, w in windows.items())

    try:
        wait_until("the page and the selector to go with it", gone_along)
        failure = ""
    except Failure:
        failure = ", ".join(f"{name} on {workspace(w) or 'none'}" for name, w in windows.items())
    checks.expect(not failure, "moved to the second workspace, the main window takes the page "
                  "and the selector with it", failure)
    desktop.run("wmctrl", "-s", "1", check=True)
    try:
        wait_forms(desktop, app, list(windows), "on the second workspace")
        wait_until("each window on the second workspace",
                   lambda: all(workspace(w) == "1" for w in windows.values()))
        failure = ""
    except Failure as why:
        failure = str(why)
    checks.expect(not failure and above(desktop.stacking(), windows["Form3"], form1),
                  "there the page and the selector are shown beside it, the page in front",
                  failure or f"stacking {desktop.stacking()}")
    # The user followed the program there: the keyboard is in the page, never in the main window
    # it covers.
    failure = back_as_left(desktop, app, windows["Form3"], "following it to the second workspace")
    checks.expect(not failure, "there the keyboard is in the page, and Space buys there", failure)

    # Kept on every workspace, the main window keeps there the page shown then, and a page it
    # shows later: a new window would appear on the current workspace alone.
    every = "4294967295"
    app.click_in(windows["Form12"], selector_item_rect(SELECTOR_ITEMS.index("Левски ")))
    try:
        form4 = wait_forms(desktop, app, ["Form1", "Form12", "Form4"], "after selecting Левски")
        form4 = form4["Form4"]
        desktop.run("xdotool", "set_desktop_for_window", str(form1), "-1", check=True)
        wait_until("Form1, Form12 and Form4 on every workspace", lambda: all(
            workspace(w) == every for w in (form1, windows["Form12"], form4)))
        desktop.run("wmctrl", "-s", "0", check=True)
        app.click_in(windows["Form12"], selector_item_rect(SELECTOR_ITEMS.index("ЦСКА")))
        wait_forms(desktop, app, ["Form1", "Form12", "Form3"], "after selecting ЦСКА again")
        wait_until("Form3 on every workspace", lambda: workspace(windows["Form3"]) == every)
        failure = ""
    except Failure as why:
        failure = f"{why}; " + ", ".join(
            f"{name} on {workspace(w) or 'none'}" for name, w in windows.items())
    checks.expect(not failure, "kept on every workspace, the main window keeps the page and the "
                  "selector there, and the page it shows next", failure)


def save_screen(desktop, name):
    """Keeps what the screen showed, in the working directory, for whoever reads the failure."""
    try:
        for what, shot in desktop.pictures():
            picture = os.path.abspath(f"{name}_{what}.png")
            shot.save_png(picture)
            print(f"      {what} at failure: {picture}")
    except (OSError, Failure) as error:
        print(f"      no screenshot: {error}")


SCENARIOS = (main_run, close_run, exit_run, focus_run, closed_selector_run, keyboard_run,
             together_run, return_run)


def run_scenarios(checks, desktop, binary, only=()):
    desktop.start()
    x_and_window_manager = len(desktop.processes)
    for scenario in SCENARIOS:
        if only and scenario.__name__ not in only:
            continue
        failed_before = len(checks.failed)
        # Each run starts with the pointer away from the program's windows. Left on the menu bar
        # item that the last run clicked, it lay over the next program's menu bar: KWin 6.7, which
        # has XWayland's emulated pointer through libei, then tells the new window the pointer is
        # on it, Qt's menu bar takes the item under it as hovered, and F10 starts from that item
        # (as Alt does), not from the first.
        try:
            desktop.rest_pointer()
            scenario(checks, desktop, binary)
        except Failure as failure:
            checks.expect(False, f"{scenario.__name__} ran to its end", str(failure))
        finally:
            if len(checks.failed) > failed_before:
                save_screen(desktop, f"e2e_{scenario.__name__}_failure")
            # The program ends with its run; the desktop stays for the next one.
            for process in desktop.processes[x_and_window_manager:]:
                desktop.stop(process)
            del desktop.processes[x_and_window_manager:]


SKIPPED = 77  # ctest's SKIP_RETURN_CODE for these tests


def mutter_has_x11_mode():
    try:
        shown = subprocess.run(["mutter", "--help"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return True  # let the run itself say what is wrong
    return "--x11" in shown.stdout + shown.stderr


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    session = parser.add_mutually_exclusive_group()
    session.add_argument("--wm", choices=sorted(xsession.WINDOW_MANAGERS))
    session.add_argument("--wayland", choices=sorted(xsession.WAYLAND_SESSIONS))
    parser.add_argument("--scenario", action="append", default=[],
                        choices=[scenario.__name__ for scenario in SCENARIOS],
                        help="run this scenario alone (may be given again); all by default")
    parser.add_argument("program")
    options = parser.parse_args(argv[1:])
    tools = ["dbus-daemon", "xdotool", "xwininfo", "xprop", "xev", "stdbuf", "wmctrl", "import"]
    if options.wayland:
        tools += [xsession.WAYLAND_SESSIONS[options.wayland][0], "Xwayland"]
    else:
        options.wm = options.wm or "openbox"
        tools += ["Xvfb", xsession.WINDOW_MANAGERS[options.wm][0][0], "dbus-run-session"]
    name = options.wayland or options.wm
    if options.wm == "mutter" and not mutter_has_x11_mode():
        # Newer mutters (Debian unstable's) run only as a Wayland compositor; GNOME is tested
        # there through e2e_wayland_gnome.
        print("skipped: this mutter has no X11 mode (no --x11 in mutter --help)")
        return SKIPPED
    return run_checks([argv[0], options.program], tools,
                      lambda: Desktop(name, wayland=bool(options.wayland)),
                      functools.partial(run_scenarios, only=options.scenario),
                      "the Wayland session started" if options.wayland else "the X desktop started")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
