#!/usr/bin/python3
"""Drives the real clubdesk binary under Xvfb and openbox the way a person would.

Everything is done from outside the process: xdotool moves the mouse and presses keys at screen
positions worked out from the window layout, and xwininfo, xprop and xdotool tell which windows
are mapped, where they are and which lies in front. What the screen shows is read from Xvfb's
own framebuffer file, the pixels a person would see (a GetImage of the root window may return
black for some windows there).

Usage: e2e_test.py /path/to/clubdesk
"""

import functools
import os
import re
import struct
import sys
import time
import zlib

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import xsession
from xsession import Failure, XSession, run_checks, until_steady

SCREEN = (1280, 1024)
WAIT = 8.0  # seconds any single expected change may take before the test fails
wait_until = functools.partial(xsession.wait_until, timeout=WAIT)
EXIT_WAIT = 5.0

# Screen layout the program puts its windows in.
FORM1_OUTER = (190, 133, 783, 577)
MATCH_PAGE_WIDTH = {"Form2": 767, "Form3": 764, "Form4": 767, "Form5": 767, "Form7": 771,
                    "Form8": 763}
MATCH_PAGE_AT = (195, 185)
MATCH_PAGE_HEIGHT = 490
FORM12_RECT = (31, 133, 152, 244)

# Form1, relative to the client area below the menu bar.
PANEL1 = (8, 16, 321, 217)
BUTTON8 = (8, 240, 97, 33)  # "Мачове"
MENU_BAR_ITEMS = ["начало", "Регистрация", "Отбори", "Разходи", "Изход"]
START_MENU_ITEMS = ["Начало", "текущи мачове"]
CLUB_MENU_ITEMS = ["Дунав", "ЦСКА", "Левски", "Arsenal", "Liverpool", "Man united", "Бенковски"]

# Match pages, relative to the page.
BUY_BUTTON = (408 + 8, 24 + 64, 161, 17)  # "Купи билет" inside its group box
COUNT_FIELD = (408 + 176, 24 + 64, 25, 21)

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
# Screenshots


class Shot:
    """The screen as Xvfb's framebuffer file holds it, in XWD layout."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = header[0], header[4], header[5]
        self.little_endian = header[7] == 0
        self.bytes_per_pixel = header[11] // 8
        self.bytes_per_line = header[12]
        self.masks = header[14:17]
        colours = header[19]
        self.pixels = data[header_size + 12 * colours:]

    def rgb(self, x, y):
        at = y * self.bytes_per_line + x * self.bytes_per_pixel
        value = int.from_bytes(self.pixels[at:at + self.bytes_per_pixel],
                               "little" if self.little_endian else "big")
        result = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            result.append((value & mask) >> shift)
        return tuple(result)

    def dark(self, x, y):
        return sum(self.rgb(x, y)) < 3 * 128

    def region(self, rect):
        x0, y0, w, h = rect
        return tuple(self.rgb(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))

    def row_rgb(self, y):
        start = y * self.bytes_per_line
        if (self.bytes_per_pixel, self.little_endian, self.masks) == (4, True, (0xFF0000, 0xFF00,
                                                                                0xFF)):
            raw = self.pixels[start:start + 4 * self.width]
            row = bytearray(3 * self.width)
            row[0::3], row[1::3], row[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return bytes(row)
        return b"".join(bytes(self.rgb(x, y)) for x in range(self.width))

    def save_png(self, path):
        rows = b"".join(b"\0" + self.row_rgb(y) for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            out.write(chunk(b"IEND", b""))


def text_runs(is_ink, start, stop, gap):
    """Spans [first, last] of positions with ink, closer than gap pixels joined into one."""
    runs = []
    for pos in range(start, stop):
        if not is_ink(pos):
            continue
        if runs and pos - runs[-1][1] <= gap:
            runs[-1][1] = pos
        else:
            runs.append([pos, pos])
    return runs


# ---------------------------------------------------------------------------------------------
# The X session


class Desktop(XSession):
    def __init__(self):
        super().__init__("clubdesk-e2e-")
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def start(self):
        framebuffer = os.path.join(self.workdir, "fb")
        os.makedirs(framebuffer)
        self.start_x(*SCREEN, "-fbdir", framebuffer)
        self.start_window_manager()

    # What can be seen from outside.

    def forms(self):
        return self.visible("^Form")

    def stacking(self):
        """Managed windows, bottom first."""
        text = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").partition("#")[2]
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", text)]

    def active_window(self):
        out = self.run("xdotool", "getactivewindow").strip()
        return int(out) if out.isdigit() else None

    def shot(self):
        with open(os.path.join(self.workdir, "fb", "Xvfb_screen0"), "rb") as framebuffer:
            return Shot(framebuffer.read())

    # What a person does.

    def pointer(self):
        found = re.match(r"x:(\d+) y:(\d+)", self.run("xdotool", "getmouselocation"))
        return (int(found.group(1)), int(found.group(2))) if found else None

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), check=True)
        wait_until(f"the pointer to reach {x},{y}", lambda: self.pointer() == (x, y))
        time.sleep(0.05)
        self.run("xdotool", "click", "1", check=True)

    def key(self, name):
        self.run("xdotool", "key", name, check=True)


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
            shot = self.desktop.shot()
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
        before = set(self._app_windows())
        self.click_menu_bar(menu)
        popup = wait_until(f"menu \"{menu}\" to open",
                           lambda: self.alive() and (set(self._app_windows()) - before))
        popup = popup.pop()
        px, py, pw, ph = self.desktop.client_rect(popup)

        def rows():
            shot = self.desktop.shot()
            ink = lambda y: any(shot.dark(x, y) for x in range(px + 2, px + pw - 2))
            found = text_runs(ink, py + 1, py + ph - 1, gap=3)
            return found if len(found) == len(items) else None

        found = wait_until(f"menu \"{menu}\" to show {len(items)} items", rows)
        y = sum(found[items.index(item)]) // 2
        self.desktop.click(px + pw // 3, y)
        wait_until(f"menu \"{menu}\" to close",
                   lambda: popup not in self._app_windows())

    def _app_windows(self):
        return [int(w) for w in self.desktop.run("xdotool", "search", "--onlyvisible",
                                                 "--classname", "clubdesk").split()]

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


def check_page(checks, desktop, name, window):
    rect = desktop.outer_rect(window)
    client = desktop.client_rect(window)
    expected = (*MATCH_PAGE_AT, MATCH_PAGE_WIDTH[name], MATCH_PAGE_HEIGHT)
    checks.expect(client == expected and rect == expected,
                  f"{name} borderless at {expected}", f"client {client}, frame {rect}")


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

    # Only the main window, framed where the layout says.
    form1 = app.form1
    forms = desktop.forms()
    checks.expect(set(forms) == {"Form1"}, "at start only Form1 is mapped", str(sorted(forms)))
    outer = desktop.outer_rect(form1)
    print(f"      Form1 frame {outer}, client {desktop.client_rect(form1)}, "
          f"frame extents {desktop.frame_extents(form1)}")
    checks.expect(outer == FORM1_OUTER, f"Form1 frame at {FORM1_OUTER}", f"got {outer}")
    print(f"      menu bar height {app.learn_client_area()} px")

    # Row 2's next match opens Form3 in front; two purchases count up on the page.
    app.click_client(next_match_button(2))
    forms = wait_forms(desktop, app, ["Form1", "Form3"], "after \"следващ мач\" of row 2")
    form3 = forms["Form3"]
    check_page(checks, desktop, "Form3", form3)
    checks.expect(above(desktop.stacking(), form3, form1), "Form3 in front of Form1",
                  str(desktop.stacking()))
    x0, y0, _, _ = desktop.client_rect(form3)
    button = (x0 + BUY_BUTTON[0], y0 + BUY_BUTTON[1], BUY_BUTTON[2], BUY_BUTTON[3])
    count_field = (x0 + COUNT_FIELD[0] + 3, y0 + COUNT_FIELD[1] + 3, COUNT_FIELD[2] - 6,
                   COUNT_FIELD[3] - 6)

    def empty_count_field():
        # Form1 shows nothing where the button lies, so a drawn button means the page is painted.
        shot = desktop.shot()
        field = shot.region(count_field)
        return field if len(set(shot.region(button))) > 1 and len(set(field)) == 1 else None

    def count_field_unlike(old):
        now = desktop.shot().region(count_field)
        return now if now != old else None

    field = wait_until("Form3 to be painted with an empty count field", empty_count_field)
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
    check_page(checks, desktop, "Form4", form4)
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
    check_page(checks, desktop, "Form5", form5)
    app.click_in(form12, selector_item_rect(SELECTOR_ITEMS.index("Liverpool")))
    time.sleep(0.3)  # Liverpool plays on the same page: nothing may flicker away
    forms = desktop.forms()
    checks.expect(forms == {"Form1": form1, "Form12": form12, "Form5": form5},
                  "selecting Liverpool keeps Form5 and Form12 mapped", str(sorted(forms)))

    # "Изход" answered No keeps the program; closing the main window ends it with a page shown.
    app.click_menu_bar("Изход")
    dialog = wait_dialog(desktop, app)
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
    """With one page in front and no selector, alt+F4 on the main window ends the run."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(next_match_button(7))
    forms = wait_forms(desktop, app, ["Form1", "Form8"], "after \"следващ мач\" of row 7")
    check_page(checks, desktop, "Form8", forms["Form8"])
    app.click_menu_bar_empty()
    wait_until("Form1 to take the keyboard after a click on its menu bar",
               lambda: desktop.active_window() == app.form1)
    desktop.key("alt+F4")
    questions = set()
    code = app.wait_exit(watch=lambda: questions.update(desktop.visible("^clubdesk$").values()))
    checks.expect(not questions and code == 0, "alt+F4 on the main window (Form8 shown) ends the "
                  "program with code 0, asking nothing",
                  f"{app.exit_detail(code)}, questions seen: {len(questions)}")


def exit_run(checks, desktop, binary):
    """Leaving through the menu with the selector and a page shown, the way a visit ends."""
    app = Clubdesk(desktop, binary)
    app.learn_client_area()
    app.click_client(BUTTON8)
    forms = wait_forms(desktop, app, ["Form1", "Form12"], "after \"Мачове\"")
    app.click_in(forms["Form12"], selector_item_rect(SELECTOR_ITEMS.index("Manchester United")))
    forms = wait_forms(desktop, app, ["Form1", "Form12", "Form7"],
                       "after selecting Manchester United")
    check_page(checks, desktop, "Form7", forms["Form7"])
    app.click_menu_bar("Изход")
    wait_dialog(desktop, app)
    desktop.key("Return")
    code = app.wait_exit()
    checks.expect(code == 0, "\"Изход\" answered Yes (Form12 and Form7 shown) ends the program "
                  "with code 0", app.exit_detail(code))


def save_screen(desktop, name):
    """Keeps what the screen showed, in the working directory, for whoever reads the failure."""
    try:
        picture = os.path.abspath(name)
        desktop.shot().save_png(picture)
        print(f"      screen at failure: {picture}")
    except OSError as error:
        print(f"      no screenshot: {error}")


def run_scenarios(checks, desktop, binary):
    desktop.start()
    x_and_window_manager = len(desktop.processes)
    for scenario in (main_run, close_run, exit_run):
        failed_before = len(checks.failed)
        try:
            scenario(checks, desktop, binary)
        except Failure as failure:
            checks.expect(False, f"{scenario.__name__} ran to its end", str(failure))
        finally:
            if len(checks.failed) > failed_before:
                save_screen(desktop, f"e2e_{scenario.__name__}_failure.png")
            # The program ends with its run; Xvfb and openbox stay for the next one.
            for process in desktop.processes[x_and_window_manager:]:
                desktop.stop(process)
            del desktop.processes[x_and_window_manager:]


def main(argv):
    return run_checks(argv, ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wmctrl"), Desktop,
                      run_scenarios, "the X desktop started")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
