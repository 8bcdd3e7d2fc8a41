"""A private desktop for one test: Xvfb, a window manager, a session bus, the AT-SPI bus, a
Wayland compositor, and the program.

The X session itself is tests/support/xsession.py's. Here every process is started under
supervise.py, in a session of its own; it goes down with the test however the test ends
(PDEATHSIG), and takes down whatever it started, daemons included. close() ends them all in
reverse order. Every wait is bounded and fails with a Failure naming what it waited for.
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from xsession import WAIT, Failure, XSession, start_reporting, until_steady, wait_until

SUPERVISOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "supervise.py")

def eventually(predicate, timeout=WAIT, interval=0.05):
    """Whether predicate comes true within timeout."""
    try:
        return bool(wait_until("", predicate, timeout, interval))
    except Failure:
        return False


def session_of(pid):
    """The session a process belongs to, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # After the command: state, ppid, pgrp, session.
            return int(stat.read().rpartition(")")[2].split()[3])
    except (OSError, IndexError, ValueError):
        return None


def _session_members(session_id):
    """Processes still in a session we created."""
    return [int(entry) for entry in os.listdir("/proc")
            if entry.isdigit() and session_of(entry) == session_id]


def stop_supervised(process, grace=5.0):
    """Ends a process we started: its supervisor ends the command and all it left behind."""
    if process.poll() is None:
        try:
            process.terminate()
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=grace)
    # Whatever is still in its session, should the supervisor itself have been cut short.
    left = _session_members(process.pid)
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while left and time.monotonic() < deadline:
        time.sleep(0.02)
        left = _session_members(process.pid)


class Desktop(XSession):
    def __init__(self):
        super().__init__("clubdesk-desktop-", dropped=("XDG_SESSION_TYPE",
                                                       "DBUS_SESSION_BUS_ADDRESS",
                                                       "AT_SPI_BUS_ADDRESS"))

    def spawn(self, name, argv, env=None, pass_fds=()):
        """Starts argv under a supervisor that ends whatever it leaves behind; returns the
        supervisor, which leads a session of its own and exits with argv's exit code."""
        return super().spawn(name, [sys.executable, SUPERVISOR, *argv], env, pass_fds)

    def stop(self, process):
        stop_supervised(process)

    # The bus a screen reader talks over, beside the session bus.

    def start_accessibility_bus(self, launcher="/usr/libexec/at-spi-bus-launcher"):
        """The AT-SPI bus, up once the session bus names its owner and it answers GetAddress.

        --launch-immediately is the one option every release takes: at-spi2-core 2.62 refuses
        --a11y=1 and tells accessibility on from the screen readers that listen. The program
        turns its bridge on regardless (QT_LINUX_ACCESSIBILITY_ALWAYS_ON)."""
        self.spawn("at-spi-bus", [launcher, "--launch-immediately"])
        # Programs find it the way they do on a desktop, through org.a11y.Bus on the session
        # bus: Qt 6.4 connects to an AT_SPI_BUS_ADDRESS given outright but never registers there.
        return wait_until("the AT-SPI bus to give its address", self._a11y_address)

    def _a11y_address(self):
        out = self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                       "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        found = re.search(r'string "([^"]+)"', out)
        return found.group(1) if found else None

    def stop_last(self):
        """Ends the process started last, such as one run of the program."""
        self.stop(self.processes.pop())

    def settled_rect(self, window, rect):
        """rect(window) once two readings a quarter second apart agree."""
        return until_steady("the window's geometry to settle", lambda: rect(window))
