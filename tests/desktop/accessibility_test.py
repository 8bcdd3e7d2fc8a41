#!/usr/bin/python3
"""What a screen reader finds in Clubdesk and what it is told, and a purchase made through it
alone.

The program runs on a private X server with its own session bus and AT-SPI bus; this script
reads the accessibility tree with pyatspi (Debian's python3-pyatspi, hence /usr/bin/python3)
and works the controls through their AT-SPI actions and editable text, the keyboard only where
a reader's user has nothing else (moving along a list, a box over the window). It listens to
the events a screen reader hears: the focus moving, and the news after a press.

Usage: accessibility_test.py /path/to/clubdesk
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
sys.path.insert(0, SUPPORT)
EMULATE_INPUT = os.path.join(SUPPORT, "emulate_input.py")

from desktop_session import Desktop, eventually, session_of
from xsession import Failure, run_checks, wait_until

BUDGET = 130  # seconds for the whole test, below CTest's timeout so the cleanup still runs

CLUBS = ["Дунав (Русе)", "ЦСКА", "Левски", "Arsenal", "Liverpool", "Manchester United",
         "Бенковски (Бяла)"]
# Each row's two buttons share their captions with six others: the name says the club too.
INFO_BUTTONS = [f"Инфо, {club}" for club in CLUBS]
NEXT_MATCH_BUTTONS = [f"следващ мач, {club}" for club in CLUBS]
BUTTONS = INFO_BUTTONS + NEXT_MATCH_BUTTONS + ["Мачове", "Към регистрация", "Разходи"]
MENU_ITEMS = ["начало", "Регистрация", "Отбори", "Изход"]
REGISTRATION_FIELDS = ["Име", "Презиме", "Фамилия", "ЕГН", "Адрес", "Телефон",
                       "Номер на кредитна карта", "Пощенска кутия номер"]
REGISTRATION_VALUES = ["Иван", "Петров", "Иванов", "8001011234", "ул. Дунав 1", "0888123456",
                       "4111222233334444", "12"]
# Roles go by their AT-SPI value, as a screen reader takes them; the names the library gives
# them are for messages only, since releases word them differently (at-spi2-core 2.56 calls a
# push button "button").
BUTTON = ("PUSH_BUTTON",)
TEXT = ("TEXT",)
TEXT_FIELD = ("TEXT", "ENTRY")
MENU_ENTRY = ("MENU_ITEM", "MENU")
LIST_ROLES = ("LIST", "LIST_BOX", "TABLE", "TREE_TABLE")
# Controls whose names may repeat within a window: a list's items are told apart by their place,
# and a menu item may repeat a button of the same action.
NAMES_MAY_REPEAT = ("LIST_ITEM", "MENU_ITEM", "MENU")
TICKET_LINE = "10 лв билета билет за:ЦСЛА - Локо СФ"
# An item's place in its list, in English or, under a Bulgarian locale, in Bulgarian.
PLACE = r"(\d+) (?:of|от) (\d+)"


class Tree:
    """The program's accessibility tree, read afresh on every call (no client-side cache)."""

    def __init__(self, pyatspi, app):
        self.pyatspi = pyatspi
        self.app = app

    def walk(self, root=None):
        pending = [root or self.app]
        while pending:
            node = pending.pop()
            yield node
            try:
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:  # a node that went away while we read it
                continue
            pending.extend(child for child in reversed(children) if child is not None)

    def has_role(self, node, roles):
        """Whether node's role is one of roles, each named as pyatspi's ROLE_ constants are."""
        return node.getRole() in {getattr(self.pyatspi, "ROLE_" + role) for role in roles}

    def find(self, name, roles, root=None):
        """Nodes named name with one of roles, in tree order."""
        return [node for node in self.walk(root)
                if node.name == name and self.has_role(node, roles)]

    def window(self, name):
        """The program's top-level window of that caption, or None."""
        for node in self.app:
            if node is not None and node.name == name:
                return node
        return None

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def text(self, node):
        return node.queryText().getText(0, -1)

    def extents(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def act(self, node, names=("press", "click")):
        """Does the node's press or click action; fails when it has none."""
        action = node.queryAction()
        for index in range(action.nActions):
            if action.getName(index).lower() in names:
                if not action.doAction(index):
                    raise Failure(f"action {action.getName(index)} on {node.name!r} refused")
                return
        offered = [action.getName(i) for i in range(action.nActions)]
        raise Failure(f"{node.getRoleName()} {node.name!r} offers no press action, only {offered}")

    def describe(self, root=None, roles=None):
        """(role name, name) of every named node, or of those with one of roles."""
        return [(node.getRoleName(), node.name) for node in self.walk(root)
                if node.name and (roles is None or self.has_role(node, roles))]


class Hearing:
    """What a screen reader is told while the program runs, as the AT-SPI events it listens to:
    the focus moving, and the news after a press, which Qt 6.8 sends as an announcement and
    older Qt as a notification that appears (the two ways Orca speaks such news at once)."""

    def __init__(self, pyatspi):
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        for kind in ("object:announcement", "object:state-changed:showing",
                     "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(self._heard, kind)

    def _heard(self, event):
        # The source is read at once: a notification does not stay for long.
        try:
            source = (event.source.getRole(), event.source.name, event.source.description)
        except Exception:
            source = (None, "", "")
        data = event.any_data if isinstance(event.any_data, str) else ""
        self.events.append((event.type, event.detail1, data) + source)

    def _take(self):
        """Delivers the events that have arrived."""
        while self.context.pending():
            self.context.iteration(False)

    def news(self):
        """The texts of every announcement and appearing notification so far."""
        self._take()
        return [data if kind == "object:announcement" else name
                for kind, shown, data, role, name, _ in self.events
                if kind == "object:announcement" or
                (shown and role == self.pyatspi.ROLE_NOTIFICATION)]

    def focused(self):
        """(name, description) of everything that took the focus so far."""
        self._take()
        return [(name, description) for kind, gained, _, _, name, description in self.events
                if kind == "object:state-changed:focused" and gained]

    def forget(self):
        self._take()
        self.events.clear()


def expect_news(checks, hearing, wanted, what):
    """A reader is told wanted (a text, or a test of a text) after what was done."""
    test = wanted if callable(wanted) else lambda text: text == wanted
    checks.expect(eventually(lambda: any(test(text) for text in hearing.news())),
                  f"after {what} a reader is told {wanted.__doc__ if callable(wanted) else repr(wanted)}",
                  f"told: {hearing.news()}")
    hearing.forget()


def connect(pyatspi, process):
    """The program's application node on the AT-SPI desktop: the one whose process is in the
    session its supervisor leads."""
    desktop = pyatspi.Registry.getDesktop(0)
    # Every read goes to the program, so a check sees the tree as it is now.
    desktop.set_cache_mask(pyatspi.Atspi.Cache.NONE)

    def registered():
        for app in desktop:
            if app is not None and session_of(app.get_process_id()) == process.pid:
                return app
        return None

    return wait_until("clubdesk to register with the AT-SPI registry", registered, timeout=15)


def expect_named(checks, tree, names, roles, what, root=None):
    for name in names:
        found = tree.find(name, roles, root)
        checks.expect(found, f"{what} {name!r} in the tree",
                      f"seen: {sorted(set(tree.describe(root, roles)))}")


def check_names_distinct(checks, tree, window):
    """Every control the keyboard reaches in the window has a name of its own."""
    names = [node.name for node in tree.walk(window)
             if node.getState().contains(tree.pyatspi.STATE_FOCUSABLE) and
             not tree.has_role(node, NAMES_MAY_REPEAT)]
    repeated = sorted({name for name in names if names.count(name) > 1})
    checks.expect(names and all(names) and not repeated,
                  f"every control of {window.name} has a name of its own",
                  f"unnamed: {names.count('')}, repeated: {repeated}")


def press(desktop, chord):
    """Presses a key or a chord by the keycode that holds it unshifted, as a keyboard does:
    xdotool picked a place of its own in the keymap, and where xkeyboard-config 2.48 holds F10
    on Alt's level too it pressed Alt+F10."""
    desktop.run(sys.executable, EMULATE_INPUT, "key", chord, check=True)


def no_message(desktop):
    """A message box would mean an action failed; it is titled after the program."""
    return not desktop.visible("^clubdesk$")


def check_club_list_reads_its_club(checks, tree, desktop, hearing):
    """The club list, whenever it gets the focus, has a reader hear its current club after the
    list itself: the first Down then moves on from a club the user has heard."""
    form1 = tree.window("Form1")
    last_two = lambda: [name for name, _ in hearing.focused()][-2:]
    for how in ("at the start", "when Shift+Tab comes back to it"):
        if how != "at the start":
            hearing.forget()
            tree.act(tree.find(INFO_BUTTONS[0], BUTTON, form1)[0], ("setfocus",))
            wait_until("the first 'Инфо' to have the focus",
                       lambda: hearing.focused()[-1:] == [(INFO_BUTTONS[0], "")])
            press(desktop, "shift+Tab")
        checks.expect(eventually(lambda: last_two() == ["Отбори", CLUBS[0]]),
                      f"{how} the club list's focus goes on to its club {CLUBS[0]!r}",
                      f"the focus went to: {[name for name, _ in hearing.focused()]}")


def check_main_window(checks, tree, desktop, hearing):
    checks.expect(tree.app.name == "clubdesk", "the application is named 'clubdesk'",
                  repr(tree.app.name))
    form1 = tree.window("Form1")
    checks.expect(form1 is not None, "window 'Form1' is a child of the application",
                  str([(w.getRoleName(), w.name) for w in tree.app]))
    expect_named(checks, tree, BUTTONS, BUTTON, "button", form1)
    expect_named(checks, tree, MENU_ITEMS, MENU_ENTRY, "menu item", form1)
    clubs = tree.find("Отбори", ("LIST",), form1)
    checks.expect(len(clubs) == 1 and clubs[0].childCount == 7,
                  "club list 'Отбори' with seven items",
                  f"lists: {[(c.name, c.childCount) for c in tree.find('Отбори', ('LIST',))]}")
    check_names_distinct(checks, tree, form1)
    check_club_list_reads_its_club(checks, tree, desktop, hearing)


def check_info_views(checks, tree, desktop, hearing):
    """Each "Инфо" shows one multi-line view, named after the club of its row (Arsenal's and
    Liverpool's texts are crossed over), and a reader is told the club and how its text begins."""
    form1 = tree.window("Form1")
    pyatspi = tree.pyatspi
    hearing.forget()
    for club, name in zip(CLUBS, INFO_BUTTONS):
        tree.act(tree.find(name, BUTTON, form1)[0])

        def shown_views():
            return [node.name for node in tree.walk(form1)
                    if node.getRole() == pyatspi.ROLE_TEXT and tree.showing(node) and
                    node.getState().contains(pyatspi.STATE_MULTI_LINE)]

        checks.expect(eventually(lambda: shown_views() == [club]),
                      f"{name!r} shows the one view named {club!r}",
                      f"showing multi-line views: {shown_views()}")
        view = tree.find(club, TEXT, form1)

        def begins_the_text(text, club=club, view=view):
            """the club and the start of its text"""
            start = " ".join(tree.text(view[0]).split())[:40] if view else None
            return text.startswith(f"{club}: {start}")

        expect_news(checks, hearing, begins_the_text, repr(name))
    checks.expect(no_message(desktop), "the info buttons raise no message")


def wait_window(tree, name):
    def shown():
        window = tree.window(name)
        return window if window is not None and tree.showing(window) else None

    return wait_until(f"window {name!r} to show in the tree", shown)


def field(tree, window, name, roles=TEXT_FIELD):
    found = tree.find(name, roles, window)
    if len(found) != 1:
        raise Failure(f"{window.name} has {len(found)} fields named {name!r}; named: "
                      f"{sorted(set(n for r, n in tree.describe(window)))}")
    return found[0]


def buy_two_tickets(checks, tree, desktop, hearing):
    """ЦСКА's "следващ мач", then "Купи билет" twice on Form3: its count field reads 1, then 2,
    and a reader is told the count and the bill's new line each time."""
    form1 = tree.window("Form1")
    tree.act(tree.find("следващ мач, ЦСКА", BUTTON, form1)[0])
    form3 = wait_window(tree, "Form3")
    checks.expect(form3.description == "ЦСЛА - Локо СФ, 10 лв билета",
                  "Form3 is described by its match and price", repr(form3.description))
    check_names_distinct(checks, tree, form3)
    count = field(tree, form3, "Брой билети")
    checks.expect(tree.text(count) == "", "Form3's 'Брой билети' is empty before buying",
                  repr(tree.text(count)))
    buy = tree.find("Купи билет", BUTTON, form3)
    if len(buy) != 1:
        raise Failure(f"Form3 has {len(buy)} buttons 'Купи билет'")
    hearing.forget()
    for bought in ("1", "2"):
        tree.act(buy[0])
        checks.expect(eventually(lambda: tree.text(count) == bought),
                      f"after 'Купи билет' Form3's 'Брой билети' reads {bought!r}",
                      f"reads {tree.text(count)!r}")
        expect_news(checks, hearing, f"Брой билети {bought}. {TICKET_LINE}",
                    f"purchase {bought}")
    checks.expect(no_message(desktop), "the purchases raise no message")


def register_and_see_bill(checks, tree, desktop, hearing):
    """Fills the registration through editable text, then opens the bill, moves along its lines
    with the keyboard, and shows the total."""
    form1 = tree.window("Form1")
    tree.act(tree.find("Към регистрация", BUTTON, form1)[0])
    form10 = wait_window(tree, "Form10")
    expect_named(checks, tree, REGISTRATION_FIELDS, TEXT_FIELD, "registration field",
                 form10)
    expect_named(checks, tree, ["Данни на потребителя"], TEXT, "summary view", form10)
    fields = [field(tree, form10, name) for name in REGISTRATION_FIELDS]
    for node, value in zip(fields, REGISTRATION_VALUES):
        node.queryEditableText().setTextContents(value)
    summary = field(tree, form10, "Данни на потребителя")
    hearing.forget()
    tree.act(tree.find("Въведи данни", BUTTON, form10)[0])
    wait_until("the summary to be filled in", lambda: "Иван" in tree.text(summary))
    expect_news(checks, hearing, "Данните са въведени", "'Въведи данни'")
    checks.expect(all(tree.text(node) == "" for node in fields) and no_message(desktop),
                  "text set through AT-SPI registers: the summary holds it, the fields are empty")

    # The bill, through the main menu's item.
    tree.act(tree.find("Разходи", ("MENU_ITEM",), form1)[0])
    form11 = wait_window(tree, "Form11")
    copy = field(tree, form11, "Данни на потребителя")
    # The bill copies the summary as its view showed it, line breaks of the wrapping included.
    checks.expect("Иван" in tree.text(copy) and "4444" in tree.text(copy),
                  "Form11's 'Данни на потребителя' holds the registered data",
                  repr(tree.text(copy)))
    tickets = [node for node in tree.walk(form11) if node.name == "Купени билети"]
    lists = [node for node in tickets if tree.has_role(node, LIST_ROLES)]
    lines = [item.name for item in lists[0] if item is not None] if len(lists) == 1 else None
    checks.expect(lines == [TICKET_LINE] * 2,
                  "Form11's 'Купени билети' is a list holding the two tickets",
                  f"named nodes: {[(n.getRoleName(), n.childCount) for n in tickets]}, "
                  f"their children: {[(c.getRoleName(), c.name) for n in tickets for c in n]}")
    check_names_distinct(checks, tree, form11)
    if lines:
        walk_the_bill(checks, tree, desktop, hearing, lists[0])
    total = field(tree, form11, "Обща сума")
    hearing.forget()
    tree.act(tree.find("Обща сметка", BUTTON, form11)[0])
    wait_until("the total to show", lambda: tree.showing(total))
    checks.expect(tree.text(total) == "20", "after 'Обща сметка' 'Обща сума' shows '20'",
                  repr(tree.text(total)))
    expect_news(checks, hearing, "Обща сума 20", "'Обща сметка'")


def walk_the_bill(checks, tree, desktop, hearing, bill):
    """The keyboard in the bill's list: each Down moves the focus to the next line, which a
    reader is told with its place; the rows say they can take the focus, and the current one
    has it and is selected."""
    pyatspi = tree.pyatspi
    rows = [bill.getChildAtIndex(i) for i in range(bill.childCount)]
    states = lambda row: row.getState()
    checks.expect(all(states(row).contains(pyatspi.STATE_FOCUSABLE) for row in rows),
                  "the bill's rows can take the focus")
    hearing.forget()
    tree.act(bill, ("setfocus",))
    wait_until("the bill's list to have the focus",
               lambda: states(bill).contains(pyatspi.STATE_FOCUSED))
    def told(place):
        return any(name == TICKET_LINE and re.fullmatch(PLACE, description) and
                   re.fullmatch(PLACE, description).groups() == (str(place), "2")
                   for name, description in hearing.focused())

    for place in (1, 2):
        press(desktop, "Down")
        checks.expect(eventually(lambda: told(place)),
                      f"Down {place}: the focus moves to line {place} of 2",
                      f"focus went to: {hearing.focused()}")
        current = rows[place - 1]
        checks.expect(states(current).contains(pyatspi.STATE_FOCUSED) and
                      states(current).contains(pyatspi.STATE_SELECTED) and
                      not any(states(row).contains(pyatspi.STATE_FOCUSED)
                              for row in rows if row != current),
                      f"line {place}, and it alone, is focused and selected")
        hearing.forget()
    # Back in the list from the next control, a reader hears the line the user left there.
    press(desktop, "Tab")
    wait_until("'Обща сметка' to have the focus",
               lambda: hearing.focused()[-1:] == [("Обща сметка", "")])
    hearing.forget()
    press(desktop, "shift+Tab")
    checks.expect(eventually(lambda: told(2)), "when Shift+Tab comes back to the bill's list its "
                  "focus goes on to the line left current, 2 of 2",
                  f"focus went to: {hearing.focused()}")


def check_window_roles(checks, tree, _desktop, _hearing):
    """Top-level windows should read as frames, as other programs' windows do."""
    windows = [w for w in tree.app if w is not None]
    checks.expect(windows and all(tree.has_role(w, ("FRAME",)) for w in windows),
                  "every window of the program is a frame",
                  str({w.name: w.getRoleName() for w in windows}))


def start_program(desktop, binary, **env):
    return desktop.spawn("clubdesk", [binary],
                         env=dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                  QT_ACCESSIBILITY="1", **env))


def check_bulgarian_boxes(checks, desktop, binary):
    """Under a Bulgarian locale Qt's own captions are Bulgarian: the exit question, opened from
    the menu with the keyboard, offers "Да" and "Не"."""
    desktop.stop_last()
    process = start_program(desktop, binary, LANG="bg_BG.UTF-8", LC_ALL="", LANGUAGE="")
    import pyatspi

    tree = Tree(pyatspi, connect(pyatspi, process))
    wait_window(tree, "Form1")
    wait_until("the main window to be active",
               lambda: tree.window("Form1").getState().contains(pyatspi.STATE_ACTIVE))
    for key in ("F10", "Left", "Return"):
        press(desktop, key)
    question = wait_until("the exit question", lambda: tree.window("clubdesk"))
    buttons = [node.name for node in tree.walk(question) if tree.has_role(node, BUTTON)]
    checks.expect(buttons == ["Да", "Не"], "under bg_BG.UTF-8 the exit question offers Да and Не",
                  f"buttons: {buttons}")
    press(desktop, "Escape")
    checks.expect(eventually(lambda: tree.window("clubdesk") is None) and process.poll() is None,
                  "Escape answers Не: the question goes and the program goes on")


def check_program(checks, desktop, binary):
    desktop.start_session_bus()
    desktop.start_x(1280, 1024)
    desktop.start_window_manager()
    desktop.start_accessibility_bus()
    # pyatspi finds its buses from the environment once, when it is first imported.
    os.environ.update(desktop.env)
    import pyatspi

    hearing = Hearing(pyatspi)
    process = start_program(desktop, binary)
    tree = Tree(pyatspi, connect(pyatspi, process))
    wait_window(tree, "Form1")
    for step in (check_main_window, check_info_views, buy_two_tickets, register_and_see_bill,
                 check_window_roles):
        try:
            step(checks, tree, desktop, hearing)
        except Exception as failure:  # a Failure, or an AT-SPI call that went wrong
            checks.expect(False, f"{step.__name__} ran to its end",
                          f"{type(failure).__name__}: {failure}")
        if process.poll() is not None:
            raise Failure(f"clubdesk ended with code {process.returncode}")
    check_bulgarian_boxes(checks, desktop, binary)


def main(argv):
    return run_checks(argv, ("Xvfb", "openbox", "xprop", "dbus-daemon", "dbus-send",
                             "/usr/libexec/at-spi-bus-launcher"),
                      Desktop, check_program, "the desktop and the program started", BUDGET)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
