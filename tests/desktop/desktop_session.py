"""A private desktop for one test: Xvfb, a window manager, a session bus, the AT-SPI bus, a
Wayland compositor, and the program.

Every process is started here under supervise.py, in a session of its own; it goes down with
the test however the test ends (PDEATHSIG), and takes down whatever it started, daemons
included. close() ends them all in reverse order. Every wait is bounded and fails with a
Failure naming what it waited for.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 10.0  # seconds any single expected change may take before the test fails

PR_SET_PDEATHSIG = 1
SUPERVISOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "supervise.py")

SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Failure(Exception):
    pass


def wait_until(what, predicate, timeout=WAIT, interval=0.05):
    """Polls predicate until it returns something truthy; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def eventually(predicate, timeout=WAIT, interval=0.05):
    """Whether predicate comes true within timeout."""
    try:
        return bool(wait_until("", predicate, timeout, interval))
    except Failure:
        return False


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def expect(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"ok    {what}", flush=True)
        else:
            self.failed.append(what)
            print(f"FAIL  {what}" + (f": {detail}" if detail else ""), flush=True)
        return ok


def _own_session():
    # A session of its own keeps the terminal's signals away; should the test be killed before
    # the supervisor arms its own death signal, it still goes with the test.
    os.setsid()
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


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


def stop(process, grace=5.0):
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


def read_line(fd, timeout, who):
    """The first line a helper writes to the pipe it was given."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failure(f"{who} wrote nothing within {timeout:.0f} s")
        piece = os.read(fd, 256)
        if not piece:
            raise Failure(f"{who} exited before writing its line")
        data += piece
    return data.decode().strip()


def stop_on_signals(budget):
    """CTest's timeout, ^C and our own time budget end the test through its finally blocks."""

    def interrupted(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(sig, interrupted)
    signal.alarm(budget)


def require_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"missing tools: {' '.join(missing)}", file=sys.stderr)
        return False
    return True


class Desktop:
    def __init__(self):
        self.workdir = tempfile.mkdtemp(prefix="clubdesk-desktop-")
        self.processes = []
        dropped = ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS",
                   "AT_SPI_BUS_ADDRESS")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("QT_") and k not in dropped}
        for name in ("config", "runtime", "home"):
            os.makedirs(os.path.join(self.workdir, name), mode=0o700)
        self.env.update(XDG_CONFIG_HOME=os.path.join(self.workdir, "config"),
                        XDG_RUNTIME_DIR=os.path.join(self.workdir, "runtime"),
                        HOME=os.path.join(self.workdir, "home"))

    def log(self, name):
        return open(os.path.join(self.workdir, name + ".log"), "ab")

    def spawn(self, name, argv, env=None, pass_fds=()):
        """Starts argv under a supervisor that ends whatever it leaves behind; returns the
        supervisor, which leads a session of its own and exits with argv's exit code."""
        with self.log(name) as log:
            process = subprocess.Popen([sys.executable, SUPERVISOR, *argv], env=env or self.env,
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                       preexec_fn=_own_session)
        self.processes.append(process)
        return process

    def _spawn_reporting(self, name, argv, timeout):
        """Starts a helper that writes one line (its display or address) to the fd in argv."""
        read_end, write_end = os.pipe()
        try:
            self.spawn(name, [arg.replace("{fd}", str(write_end)) for arg in argv],
                       pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            return read_line(read_end, timeout, name)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    # The X server and the window manager.

    def start_x(self, width, height):
        number = self._spawn_reporting("xvfb", ["Xvfb", "-displayfd", "{fd}", "-screen", "0",
                                                f"{width}x{height}x24", "-nolisten", "tcp",
                                                "-nocursor"], timeout=15)
        self.env["DISPLAY"] = ":" + number

    def start_window_manager(self):
        self.spawn("openbox", ["openbox", "--sm-disable"])
        wait_until("openbox to manage the screen",
                   lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))

    # A Wayland compositor beside the X server, as in a session with XWayland.

    def start_wayland(self, socket="wayland-0"):
        """Headless weston on socket, inside this desktop's own XDG_RUNTIME_DIR."""
        self.spawn("weston", ["weston", "--backend=headless-backend.so", "--shell=kiosk-shell.so",
                              f"--socket={socket}", "--no-config", "--idle-time=0"])
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        wait_until(f"weston to listen on {socket}", lambda: os.path.exists(path))
        return socket

    # The buses a screen reader talks over.

    def start_session_bus(self):
        # A bus of our own that activates nothing: the services a test needs it starts itself,
        # so none is started twice or outlives the test.
        config = os.path.join(self.workdir, "session-bus.conf")
        with open(config, "w") as out:
            out.write(SESSION_BUS_CONFIG.format(dir=os.path.join(self.workdir, "runtime")))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._spawn_reporting(
            "dbus", ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address={fd}"],
            timeout=10)

    def start_accessibility_bus(self, launcher="/usr/libexec/at-spi-bus-launcher"):
        """The AT-SPI bus, up once the session bus names its owner and it answers GetAddress."""
        self.spawn("at-spi-bus", [launcher, "--launch-immediately", "--a11y=1"])
        # Programs find it the way they do on a desktop, through org.a11y.Bus on the session
        # bus: Qt 6.4 connects to an AT_SPI_BUS_ADDRESS given outright but never registers there.
        return wait_until("the AT-SPI bus to give its address", self._a11y_address)

    def _a11y_address(self):
        out = self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                       "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        found = re.search(r'string "([^"]+)"', out)
        return found.group(1) if found else None

    # Processes and commands.

    def run(self, *argv, check=False, timeout=10):
        """A command's output; with check, a Failure when it fails."""
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not return within {timeout} s") from None
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def stop_last(self):
        """Ends the process started last, such as one run of the program."""
        stop(self.processes.pop())

    def close(self, show_logs=False):
        for process in reversed(self.processes):
            stop(process)
        self.processes.clear()
        if show_logs:
            for name in sorted(os.listdir(self.workdir)):
                if name.endswith(".log"):
                    with open(os.path.join(self.workdir, name), errors="replace") as log:
                        text = log.read().strip()
                    if text:
                        print(f"--- {name}\n{text[-3000:]}")
        shutil.rmtree(self.workdir, ignore_errors=True)

    # What the X server shows.

    def visible(self, name_pattern):
        """Mapped windows whose name matches, as {name: id}."""
        found = {}
        for line in self.run("xdotool", "search", "--onlyvisible", "--name", name_pattern).split():
            found[self.run("xdotool", "getwindowname", line).strip()] = int(line)
        return found

    def client_rect(self, window):
        """The window's own area on screen: x, y, width, height."""
        info = self.run("xwininfo", "-id", str(window))
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    def frame_extents(self, window):
        """left, right, top, bottom of the window manager's frame; zeros when there is none."""
        numbers = re.findall(r"\d+", self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
                             .partition("=")[2])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def outer_rect(self, window):
        x, y, w, h = self.client_rect(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def settled_rect(self, window, rect):
        """rect(window) once two readings a quarter second apart agree."""
        previous = [None]

        def steady():
            now = rect(window)
            same = now == previous[0]
            previous[0] = now
            return now if same else None

        return wait_until("the window's geometry to settle", steady, interval=0.25)
