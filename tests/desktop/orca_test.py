#!/usr/bin/python3
"""What the Orca screen reader speaks while a blind user works Clubdesk with the keyboard alone.

On a private X server under openbox, with a session bus and the AT-SPI bus, Debian's Orca runs
with its default settings and speaks through speech-dispatcher's dummy module, which makes no
sound. Orca's debug output names every phrase it hands to speech ("SPEECH OUTPUT: '...'"). Orca
writes that output through a buffer that a file only gets in blocks of kilobytes, but a terminal
line by line, so it goes to a terminal (a pty that util-linux's script keeps, copying it into a
file as it comes), and the test reads the phrases as they are spoken. Keys reach the X server
through XTEST, as a keyboard's do (tests/support/emulate_input.py). Orca is started through
orca_alone.py, so that another Orca on the machine neither stops it nor is stopped by it.

STEPS is the walk: what the user presses and the phrases Orca must speak then. Each step waits
until its phrases are spoken, then until Orca has said everything the keys made it say, so no
late phrase counts for the next step; every wait is bounded.

Usage: orca_test.py /path/to/clubdesk
"""

import os
import re
import shlex
import sys
import time
import typing

sys.dont_write_bytecode = True  # the shared modules' compiled copies stay out of the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
EMULATE_INPUT = os.path.join(HERE, "..", "support", "emulate_input.py")
ORCA = os.path.join(HERE, "orca_alone.py")

from desktop_session import Desktop
from xsession import Failure, run_checks, wait_until

BUDGET = 400  # seconds for the whole test, below CTest's timeout so the cleanup still runs
ORCA_WAIT = 40.0  # seconds for Orca to start and speak, on a busy two-core machine
SPEECH_WAIT = 6.0  # seconds a step's phrases may take to be spoken
QUIET = 1.2  # seconds without a phrase after which Orca has said what a step made it say
QUIET_WAIT = 8.0  # seconds a step may go on speaking at most
KEY_WAIT = 1.5  # seconds a key of several in a step may take to make Orca say something
KEY_QUIET = 0.3  # seconds without a phrase after which Orca has said what that key made it say

# Orca speaks English, as a fresh installation does; the program speaks the user's Bulgarian.
ORCA_LOCALE = "C.UTF-8"
USER_LOCALE = "bg_BG.UTF-8"

# Orca names a control's role after its name. Releases word some roles differently: at-spi2-core
# 2.56 (Debian 13) calls a push button "button".
BUTTON = r"(?:push )?button"
FRAME = "frame"


def button(name):
    """A button being spoken: its name, then its role."""
    return rf"^{re.escape(name)}\.? {BUTTON}"


def frame(name):
    """A window of the program coming to the front. Orca 48 names a window it has spoken of
    before without its role when the window comes back."""
    return rf"^{re.escape(name)}(?!\w)(?:\.? {FRAME})?"


def number(value):
    """A number spoken on its own, not as part of a longer one."""
    return rf"(?<![\d.,]){value}(?![\d]|[.,]\d)"


def position(index, count):
    """A line's place in its list, "3 of 12", in Orca's English or in the program's Bulgarian."""
    return rf"\b{index} (?:of|от) {count}\b"


# Each club's row buttons tell their club, after the caption they show (the first word is enough
# to tell the clubs apart).
CLUBS = ["Дунав", "ЦСКА", "Левски", "Arsenal", "Liverpool", "Manchester", "Бенковски"]
BARE_ROW_BUTTON = rf"^(?:Инфо|следващ мач)\.? {BUTTON}"
BILL_LINE = re.escape("10 лв билета билет за:ЦСЛА - Локо СФ")
NOT_ALL_FILLED = "Не са попълнени всички данни"
# The message's button, as the program writes it or as Qt's Bulgarian has it.
OK_BUTTON = rf"^(?:OK|Добре)\.? {BUTTON}"
EXIT_QUESTION = "Сигурни ли сте, че искате да излезете"
# Told after Въведи данни: that the data is in, or the summary itself.
SUMMARY_MADE = r"Данните са въведени|(?i:данни на потребителя)|Име: a"


class Step(typing.NamedTuple):
    what: str
    keys: list  # chords, pressed one after the other
    expect: list = []  # patterns each matched by some phrase spoken after the keys
    forbid: list = []  # patterns no phrase spoken after the keys may match


STEPS = [
    Step("at the start: the main window, its club list and the club in it",
         [], [frame("Form1"), r"^Отбори", r"Дунав \(Русе\)"]),
    Step("Tab round the main window: every row's button says which club it is for",
         ["Tab"] * 18,
         [rf"^{caption}, {club}" for caption in ("Инфо", "следващ мач") for club in CLUBS] +
         [button("Мачове"), button("Към регистрация"), button("Разходи"), r"^Отбори"],
         [BARE_ROW_BUTTON]),
    Step("Shift+F10 in the club list: its menu opens with its item spoken",
         ["shift+F10"], [r"^изход"]),
    Step("Escape closes the menu", ["Escape"]),
    Step("the Menu key in the club list: its menu opens with its item spoken",
         ["Menu"], [r"^изход"]),
    Step("Escape closes the menu", ["Escape"]),
    Step("Tab to ЦСКА's Инфо", ["Tab"] * 2, [r"^Инфо, ЦСКА"]),
    Step("Инфо: the club's text view is spoken", ["space"], [r"(?<!Инфо, )ЦСКА"]),
    Step("Tab to ЦСКА's следващ мач", ["Tab"] * 7, [r"^следващ мач, ЦСКА"]),
    Step("the match page opens: its match and its price are spoken",
         ["space"], [frame("Form3"), "ЦСЛА - Локо СФ", "10 лв билета", button("Купи билет")]),
    Step("Купи билет: the new count is spoken", ["space"], [number(1)]),
    Step("Купи билет again: one more ticket", ["space"], [number(2)]),
    Step("Tab to Към Начало", ["Tab"] * 2, [button("Към Начало")]),
    Step("Към Начало: the main window has the keyboard again, where it was",
         ["space"], [frame("Form1"), r"^следващ мач, ЦСКА"]),
    Step("F10, Регистрация: the registration page", ["F10", "Right", "Return"],
         [frame("Form10"), r"^Име"]),
    Step("every field filled in, then Tab to Въведи данни", ["a", "Tab"] * 8 + ["Tab"],
         [button("Въведи данни")]),
    Step("Въведи данни: the summary being made is spoken", ["space"], [SUMMARY_MADE]),
    Step("Към Начало: the main window, where it was", ["Tab", "Tab", "space"],
         [frame("Form1"), r"^следващ мач, ЦСКА"]),
    Step("F10, along the menu bar to Изход: the question in the user's language",
         ["F10", "Left", "Return"], [EXIT_QUESTION, button("Да")], [r"\bYes\b"]),
    Step("Tab to the question's other answer", ["Tab"], [button("Не")], [r"\bNo\b"]),
    Step("Escape answers No: the main window has the keyboard again, where it was",
         ["Escape"], [frame("Form1"), r"^следващ мач, ЦСКА"]),
    Step("F10 along the menu bar to Разходи: the bill",
         ["F10", "Right", "Right", "Right", "Return"],
         [frame("Form11"), r"^Данни на потребителя"]),
    Step("Tab to the bill's list", ["Tab"], [r"^Купени билети"]),
    Step("Down through the bill: each line is spoken with its place",
         ["Down", "Down"], [BILL_LINE, position(2, 2)]),
    Step("Up: the line above", ["Up"], [BILL_LINE, position(1, 2)]),
    Step("Tab to Обща сметка", ["Tab"], [button("Обща сметка")]),
    Step("Обща сметка: the total is spoken", ["space"], [number(20)]),
    Step("F10 on the bill: the main window's menu bar opens", ["F10"], [r"^начало"]),
    # The page has the focus where the user left it: on Към Начало.
    Step("Right, Enter: Регистрация from the bill", ["Right", "Return"],
         [frame("Form10"), button("Към Начало")]),
    Step("Shift+Tab back to Въведи данни", ["shift+Tab"] * 2, [button("Въведи данни")]),
    Step("Въведи данни with the fields empty: the message", ["space"],
         [NOT_ALL_FILLED, OK_BUTTON]),
    Step("Enter answers it: the page has the keyboard again, where it was",
         ["Return"], [frame("Form10"), button("Въведи данни")],
         [frame("Form1"), r"^следващ мач"]),
    Step("the next Space acts on the page: the message again", ["space"], [NOT_ALL_FILLED]),
    Step("Enter answers it: the page again", ["Return"], [button("Въведи данни")],
         [frame("Form1")]),
]


# ---------------------------------------------------------------------------------------------
# What Orca says

# One phrase in Orca's debug output: its text in quotes (over several lines where it has line
# breaks), then, to the end of the line, the voice as each release writes it.
PHRASE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:[ \t{][^\n]*)?\r?\n", re.S)


class Speech:
    """The phrases Orca has spoken, read from its debug output as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""
        self.phrases = []  # (monotonic time it was read, text)

    def read(self):
        """Takes in what Orca wrote since the last read; returns how many phrases there are."""
        if os.path.exists(self.path):
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
            self.offset += len(data)
            self.pending += data.decode(errors="replace")
            end = 0
            for found in PHRASE.finditer(self.pending):
                text = " ".join(found.group(1).replace("\r", "").split())
                self.phrases.append((time.monotonic(), text))
                end = found.end()
            # Up to the last whole line: the next phrase may be half written.
            cut = max(end, self.pending.rfind("\n") + 1)
            tail = self.pending[cut:]
            self.pending = tail if "SPEECH OUTPUT" in tail else tail[-200:]
        return len(self.phrases)

    def since(self, start):
        return [text for _, text in self.phrases[start:]]

    def await_quiet(self, quiet=None):
        """Waits until Orca has spoken nothing for quiet seconds (QUIET unless given), at most
        QUIET_WAIT."""
        quiet = QUIET if quiet is None else quiet
        deadline = time.monotonic() + QUIET_WAIT
        while time.monotonic() < deadline:
            self.read()
            last = self.phrases[-1][0] if self.phrases else 0.0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.05)


def missing(patterns, phrases):
    return [p for p in patterns if not any(re.search(p, text) for text in phrases)]


def spoken_against(patterns, phrases):
    return [text for text in phrases if any(re.search(p, text) for p in patterns)]


# ---------------------------------------------------------------------------------------------
# The desktop


def start_speech_dispatcher(desktop):
    """speech-dispatcher with only its dummy module, which makes no sound, playing into ALSA's
    null device: a machine with no sound card must not stop the module from starting."""
    config = os.path.join(desktop.env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "w") as out:
        out.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                  'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
    # In the foreground, kept running without clients; found by Orca at its usual socket.
    desktop.spawn("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"])
    socket = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    wait_until("speech-dispatcher to listen", lambda: os.path.exists(socket))


def start_orca(desktop):
    """Orca with its default settings, speaking English; its debug output goes to a pty that
    script copies into orca.tty. Returns the speech read from there, once Orca has spoken."""
    tty = os.path.join(desktop.workdir, "orca.tty")
    command = shlex.join([sys.executable, ORCA, "--debug-file=/dev/tty"])
    # Settings Orca or GTK keep in GSettings stay in memory: the private session has no dconf.
    env = dict(desktop.env, LANG=ORCA_LOCALE, LC_ALL=ORCA_LOCALE, SHELL="/bin/sh",
               GSETTINGS_BACKEND="memory")
    env.pop("LANGUAGE", None)
    # script copies the terminal to its own output as well: that copy is dropped.
    orca = desktop.spawn("orca", ["sh", "-c", 'exec script "$@" > /dev/null', "script",
                                  "--quiet", "--flush", "--command", command, tty], env=env)
    speech = Speech(tty)

    def speaking():
        if orca.poll() is not None:
            raise Failure(f"Orca ended with code {orca.returncode}: {tail(tty)}")
        return speech.read()

    wait_until("Orca to speak its first phrase", speaking, ORCA_WAIT, interval=0.1)
    speech.await_quiet()
    return orca, speech


def tail(path, size=3000):
    try:
        with open(path, "rb") as log:
            log.seek(max(0, os.path.getsize(path) - size))
            return log.read().decode(errors="replace")
    except OSError:
        return "(no output)"


# ---------------------------------------------------------------------------------------------
# The walk


def echoes(chord, text):
    """Whether text is Orca echoing a key of chord ("tab", "left shift"), as it does by default."""
    words = text.lower().split()
    keys = chord.lower().split("+")
    return words == keys[-1:] or (len(words) == 2 and words[0] in ("left", "right") and
                                  words[1] in keys)


def press(desktop, speech, chord, then_more):
    """Presses chord. Where keys follow, waits for what it made Orca say first: Orca drops what
    it had to say of a control once the focus has moved on, so a row of fast Tabs would be heard
    as its last control alone."""
    start = speech.read()
    desktop.run(sys.executable, EMULATE_INPUT, "key", chord, check=True)
    if not then_more:
        return
    try:
        wait_until(f"Orca to speak after {chord}",
                   lambda: speech.read() and any(not echoes(chord, text)
                                                 for text in speech.since(start)),
                   KEY_WAIT, interval=0.05)
    except Failure:
        return  # the key moved nothing Orca speaks of, such as a letter typed
    speech.await_quiet(KEY_QUIET)


def take_step(checks, desktop, speech, step, first_wait):
    start = speech.read()
    for index, key in enumerate(step.keys):
        press(desktop, speech, key, index + 1 < len(step.keys))
    try:
        wait_until(f"Orca to speak {step.expect}",
                   lambda: speech.read() and not missing(step.expect, speech.since(start)),
                   first_wait if step.expect else 0.0, interval=0.05)
    except Failure:
        pass
    speech.await_quiet()
    phrases = speech.since(start)
    print(f"      {' '.join(step.keys) or '(no key)'}: " +
          (" ".join(repr(text) for text in phrases) or "(nothing spoken)"), flush=True)
    absent = missing(step.expect, phrases)
    against = spoken_against(step.forbid, phrases)
    checks.expect(not absent and not against, step.what,
                  (f"not spoken: {absent}" if absent else "") +
                  ("; " if absent and against else "") +
                  (f"spoken but must not be: {against}" if against else ""))


def walk(checks, desktop, binary):
    desktop.start_session_bus()
    desktop.start_x(1280, 1024)
    desktop.start_window_manager("openbox")
    desktop.start_accessibility_bus()
    start_speech_dispatcher(desktop)
    orca, speech = start_orca(desktop)
    env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG=USER_LOCALE,
               LC_ALL=USER_LOCALE)
    env.pop("LANGUAGE", None)
    program = desktop.spawn("clubdesk", [binary], env=env)
    for index, step in enumerate(STEPS):
        # The first step waits for the program to start as well.
        take_step(checks, desktop, speech, step, ORCA_WAIT if index == 0 else SPEECH_WAIT)
        for process, name in ((program, "clubdesk"), (orca, "Orca")):
            if process.poll() is not None:
                raise Failure(f"{name} ended with code {process.returncode} during "
                              f"{step.what!r}")


def main(argv):
    return run_checks(argv, ("Xvfb", "openbox", "dbus-daemon", "dbus-send", "orca",
                             "speech-dispatcher", "script", "/usr/libexec/at-spi-bus-launcher"),
                      Desktop, walk, "the desktop, Orca and the program started", BUDGET)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
