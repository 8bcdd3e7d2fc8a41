#!/usr/bin/python3
"""What a screen reader finds in Clubdesk, and a purchase made through it alone.

The program runs on a private X server with its own session bus and AT-SPI bus; this script
reads the accessibility tree with pyatspi (Debian's python3-pyatspi, hence /usr/bin/python3)
and works the controls only through their AT-SPI actions and editable text.

Usage: accessibility_test.py /path/to/clubdesk
"""

import os
import sys

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from desktop_session import Desktop, eventually, session_of
from xsession import Failure, run_checks, wait_until

BUDGET = 100  # seconds for the whole test, below CTest's timeout so the cleanup still runs

BUTTONS = ["Инфо", "следващ мач", "Мачове", "Към регистрация", "Разходи"]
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
# The club each "Инфо" row shows, as its info view is named: the club its text tells about.
# Rows 4 and 5 show each other's text, so Arsenal's row shows the view about Liverpool.
INFO_VIEW_OF_ROW = ["Дунав (Русе)", "ЦСКА", "Левски", "Liverpool", "Arsenal",
                    "Manchester United", "Бенковски (Бяла)"]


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


def no_message(desktop):
    """A message box would mean an action failed; it is titled after the program."""
    return not desktop.visible("^clubdesk$")


def check_main_window(checks, tree, _desktop):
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
    for caption, count in (("Инфо", 7), ("следващ мач", 7)):
        found = tree.find(caption, BUTTON, form1)
        checks.expect(len(found) == count, f"{count} buttons {caption!r}", f"found {len(found)}")


def check_info_views(checks, tree, desktop):
    """Each "Инфо" shows one multi-line view, named after the club its text is about."""
    form1 = tree.window("Form1")
    rows = sorted(tree.find("Инфо", BUTTON, form1), key=lambda b: tree.extents(b)[1])
    pyatspi = tree.pyatspi
    for row, button in enumerate(rows, start=1):
        tree.act(button)

        def shown_views():
            return [node.name for node in tree.walk(form1)
                    if node.getRole() == pyatspi.ROLE_TEXT and tree.showing(node) and
                    node.getState().contains(pyatspi.STATE_MULTI_LINE)]

        wanted = [INFO_VIEW_OF_ROW[row - 1]]
        checks.expect(eventually(lambda: shown_views() == wanted),
                      f"row {row} 'Инфо' shows the one view named {wanted[0]!r}",
                      f"showing multi-line views: {shown_views()}")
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


def buy_one_ticket(checks, tree, desktop):
    """Row 2's "следващ мач", then "Купи билет" on Form3: its count field reads 1."""
    form1 = tree.window("Form1")
    next_match = sorted(tree.find("следващ мач", BUTTON, form1),
                        key=lambda b: tree.extents(b)[1])
    tree.act(next_match[1])
    form3 = wait_window(tree, "Form3")
    count = field(tree, form3, "Брой билети")
    checks.expect(tree.text(count) == "", "Form3's 'Брой билети' is empty before buying",
                  repr(tree.text(count)))
    buy = tree.find("Купи билет", BUTTON, form3)
    if len(buy) != 1:
        raise Failure(f"Form3 has {len(buy)} buttons 'Купи билет'")
    tree.act(buy[0])
    checks.expect(eventually(lambda: tree.text(count) == "1"),
                  "after 'Купи билет' Form3's 'Брой билети' reads '1'",
                  f"reads {tree.text(count)!r}")
    checks.expect(no_message(desktop), "the purchase raises no message")


def register_and_see_bill(checks, tree, desktop):
    """Fills the registration through editable text, then opens the bill and its total."""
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
    tree.act(tree.find("Въведи данни", BUTTON, form10)[0])
    wait_until("the summary to be filled in", lambda: "Иван" in tree.text(summary))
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
    checks.expect(lines is not None and len(lines) == 1 and "ЦСЛА - Локо СФ" in lines[0],
                  "Form11's 'Купени билети' is a list holding the one ticket",
                  f"named nodes: {[(n.getRoleName(), n.childCount) for n in tickets]}, "
                  f"their children: {[(c.getRoleName(), c.name) for n in tickets for c in n]}")
    total = field(tree, form11, "Обща сума")
    tree.act(tree.find("Обща сметка", BUTTON, form11)[0])
    wait_until("the total to show", lambda: tree.showing(total))
    checks.expect(tree.text(total) == "10", "after 'Обща сметка' 'Обща сума' shows '10'",
                  repr(tree.text(total)))


def check_window_roles(checks, tree, _desktop):
    """Top-level windows should read as frames, as other programs' windows do."""
    windows = [w for w in tree.app if w is not None]
    checks.expect(windows and all(tree.has_role(w, ("FRAME",)) for w in windows),
                  "every window of the program is a frame",
                  str({w.name: w.getRoleName() for w in windows}))


def check_program(checks, desktop, binary):
    desktop.start_session_bus()
    desktop.start_x(1280, 1024)
    desktop.start_window_manager()
    desktop.start_accessibility_bus()
    process = desktop.spawn("clubdesk", [binary],
                            env=dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                     QT_ACCESSIBILITY="1"))
    # pyatspi finds its buses from the environment once, when it is first imported.
    os.environ.update(desktop.env)
    import pyatspi

    tree = Tree(pyatspi, connect(pyatspi, process))
    wait_window(tree, "Form1")
    for step in (check_main_window, check_info_views, buy_one_ticket, register_and_see_bill,
                 check_window_roles):
        try:
            step(checks, tree, desktop)
        except Exception as failure:  # a Failure, or an AT-SPI call that went wrong
            checks.expect(False, f"{step.__name__} ran to its end",
                          f"{type(failure).__name__}: {failure}")
        if process.poll() is not None:
            raise Failure(f"clubdesk ended with code {process.returncode}")


def main(argv):
    return run_checks(argv, ("Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon", "dbus-send",
                             "/usr/libexec/at-spi-bus-launcher"),
                      Desktop, check_program, "the desktop and the program started", BUDGET)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
