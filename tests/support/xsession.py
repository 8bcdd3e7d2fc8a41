"""A private X display for one test script, and what the scripts that use one have in common.

Xvfb picks its own display number (-displayfd), so tests never fight over one; openbox manages
the screen. A Wayland session instead, as GNOME and KDE Plasma start by default, gives the X
display of its compositor's XWayland. Every helper starts in a process group of its own and is
killed by the kernel should the test die before it can clean up; close() ends the groups in
reverse order of starting. Every wait is bounded and fails with a Failure naming what it waited
for.

Standard library only: the scripts run on the system's /usr/bin/python3.
"""

import ctypes
import glob
import os
import re
import select
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import typing

WAIT = 10.0  # seconds any single expected change may take before the test fails
XVFB_WAIT = 15.0  # seconds for Xvfb to name its display, on a busy two-core machine
COMMAND_WAIT = 10  # seconds for one query of the X server (xprop, xdotool and the like)
WM_WAIT = 15.0  # seconds for a window manager to take the screen
WM_STARTS = 2  # a window manager that dies or stalls on its way up is started once more
SEARCH_ATTEMPTS = 5  # xdotool searches in a row that may meet a window going away

PR_SET_PDEATHSIG = 1


class Failure(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Bounded waits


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


def until_steady(what, read, timeout=WAIT, interval=0.25):
    """read()'s value once two readings interval seconds apart agree."""
    previous = [None]

    def steady():
        now = read()
        same = now == previous[0]
        previous[0] = now
        return (now,) if same else None

    return wait_until(what, steady, timeout, interval)[0]


# ---------------------------------------------------------------------------------------------
# Processes


def die_with_parent():
    # Run in the child before exec. A session of its own keeps the terminal's signals away and
    # makes one process group to end; if the test is killed outright (a CTest timeout), the
    # kernel takes the child along.
    os.setsid()
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(argv, env, log_path, pass_fds=()):
    """Starts argv in a process group of its own, its output appended to log_path."""
    with open(log_path, "ab") as log:
        return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                preexec_fn=die_with_parent)


def stop_group(process, grace=2.0, leader_first=False):
    """Ends a process started by spawn, with its whole process group; with leader_first, the
    process alone is asked first and given the grace to end what it started itself."""
    if process is None:
        return
    if leader_first and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
    if process.poll() is None:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
    # The leader is gone; anything it left in its group goes too. kwin_x11 crashes as it ends,
    # and its crash handler starts it again in the group: left alone, that kwin took over the
    # next X server given the same display number (a Wayland session's XWayland, which lost its
    # own window manager and ended).
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def start_reporting(start, who, what, timeout):
    """Starts a helper that writes one line (its display number, its address) to a pipe.

    start(fd) starts it with the pipe's write end as fd and returns the process; the result is
    the line, stripped.
    """
    read_end, write_end = os.pipe()
    try:
        process = start(write_end)
        # Only the helper may hold the write end, or its exit would not end the read below.
        os.close(write_end)
        write_end = None
        data = b""
        deadline = time.monotonic() + timeout
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure(f"{who} did not report {what} within {timeout:.0f} s")
            piece = os.read(read_end, 256)
            if not piece:
                raise Failure(f"{who} exited (code {process.poll()}) before reporting {what}")
            data += piece
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    return data.decode().strip()


def start_xvfb(start, width, height, *options):
    """Starts Xvfb on a display number it picks itself; returns that display (":N").

    start(argv, pass_fds) starts the command and returns the process. The server never resets:
    by default it does when its last client leaves, and a client that connects meanwhile cannot
    open the display (a session without a window manager meets that between two programs).
    """
    number = start_reporting(
        lambda fd: start(["Xvfb", "-displayfd", str(fd), "-screen", "0", f"{width}x{height}x24",
                          "-nolisten", "tcp", "-noreset", *options], (fd,)),
        "Xvfb", "its display number", XVFB_WAIT)
    return ":" + number


# ---------------------------------------------------------------------------------------------
# Window managers, as the desktops that our users run start them (Debian packages in brackets)

WINDOW_MANAGERS = {
    # name: the command, and whether it needs a session bus of its own
    "openbox": (["openbox", "--sm-disable"], False),  # LXDE, LXQt (openbox)
    # Xfce (xfwm4), its compositor on as Xfce starts it, drawing shadows around windows
    "xfwm4": (["xfwm4", "--compositor=on", "--sm-client-disable"], True),
    "metacity": (["metacity", "--no-composite", "--sm-disable"], True),  # GNOME Flashback
    "mutter": (["mutter", "--x11", "--replace", "--sm-disable"], True),  # GNOME (mutter)
    # KDE Plasma (kwin-x11, with kwin-style-breeze for its usual frame); no compositing, which
    # Xvfb cannot do well.
    "kwin": (["kwin_x11", "--replace"], True),
}


# Daemons that a desktop's session starts beside its window manager, on the same bus, where the
# release has them. Plasma 6 moved kwin's global shortcuts, Alt+F4 among them, into kglobalacceld,
# which the session starts and no D-Bus service file names; Plasma 5's kglobalaccel5 needs no
# starting, the bus starts it on kwin's first call.
# Each daemon is given as the places it may be installed in.
COMPANIONS = {
    "kwin": [("/usr/lib/*/libexec/kglobalacceld", "/usr/libexec/kglobalacceld")],
}


def companions_of(name):
    """The installed companions of the window manager called name, one path each."""
    found = []
    for places in COMPANIONS.get(name, ()):
        paths = [path for place in places for path in sorted(glob.glob(place))
                 if os.access(path, os.X_OK)]
        found.extend(paths[:1])
    return found


def window_manager_command(name, env):
    """The command line and environment that start the window manager called name."""
    if name not in WINDOW_MANAGERS:
        raise Failure(f"unknown window manager {name}; known: {', '.join(WINDOW_MANAGERS)}")
    argv, needs_bus = WINDOW_MANAGERS[name]
    env = dict(env, KWIN_COMPOSE="N") if name == "kwin" else env
    companions = companions_of(name)
    if companions:
        # Each companion in the background, then the window manager in the shell's place; they
        # share its process group, so they end together.
        argv = ["sh", "-c", 'while [ "$1" != -- ]; do "$1" & shift; done; shift; exec "$@"',
                "sh", *companions, "--", *argv]
    # The desktop's own services (settings daemons and the like) come and go with that bus.
    return (["dbus-run-session", "--", *argv] if needs_bus else argv), env


# ---------------------------------------------------------------------------------------------
# Wayland sessions, as the desktops that start one by default start it: the compositor runs the
# XWayland that X programs show their windows through, and manages its screen as their window
# manager. Each runs on a virtual screen, with no hardware, and once its XWayland is up starts
# the command given, with the environment it gives its programs.
#
# A session at a whole scale above 1 is a high-density screen as its desktop's display settings
# make it by default, with X programs scaling themselves: XWayland's screen has the output's
# device pixels, and X programs learn the scale from the X resources (Xft.dpi, 96 for each unit
# of scale), which the desktop's session writes once XWayland is up. KDE Plasma ("Legacy
# applications (X11): Apply scaling themselves"): the output's scale, and KWin's [Xwayland]
# Scale, which Plasma 5's display settings write and KWin 6 sets itself from the outputs;
# Plasma writes Xft.dpi from that Scale at login. GNOME: the monitor's scale in its display
# settings; mutter 43 keeps the physical layout, whose XWayland screen has the device pixels
# anyway, and Debian 13's mutter 48 the logical one with XWayland scaled natively (its default
# experimental features scale-monitor-framebuffer and xwayland-native-scaling); GNOME's settings
# daemon writes Xft.dpi. The screen's width and height are given in device pixels.

WAYLAND_SOCKET = "wayland-0"  # in the session's own XDG_RUNTIME_DIR


def _mutter(workdir, width, height, scale, command):
    # GNOME (mutter). Debian unstable's mutter has no X11 mode left: GNOME is Wayland only there.
    if scale != 1:
        # The display settings' own file, read at start; the virtual monitor is named as
        # mutter names it (mutter 43 and 48).
        with open(os.path.join(workdir, "config", "monitors.xml"), "w") as out:
            out.write(MUTTER_MONITORS.format(width=width, height=height, scale=scale))
    return ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{width}x{height}",
            "--wayland-display", WAYLAND_SOCKET, "--", command]


MUTTER_MONITORS = """<monitors version="2">
  <configuration>
    <logicalmonitor>
      <x>0</x><y>0</y><scale>{scale}</scale><primary>yes</primary>
      <monitor>
        <monitorspec>
          <connector>Meta-0</connector><vendor>MetaVendor</vendor>
          <product>MetaVirtualMonitor</product><serial>0x00</serial>
        </monitorspec>
        <mode><width>{width}</width><height>{height}</height><rate>60.000</rate></mode>
      </monitor>
    </logicalmonitor>
  </configuration>
</monitors>
"""


def _kwin(workdir, width, height, scale, command):
    # KDE Plasma (kwin-wayland). The installed binary carries a file capability (CAP_SYS_RESOURCE)
    # that containers refuse to exec; a plain copy carries none and runs the same.
    copy = os.path.join(workdir, "kwin_wayland")
    if not os.path.exists(copy):
        shutil.copy(shutil.which("kwin_wayland"), copy)
    # Where XWayland hands XTEST's keys and clicks to KWin through libei (KWin 6.7 here), KWin asks
    # the user's leave first, and with no one to answer drops them. The session's own settings
    # (XDG_CONFIG_HOME) give it.
    config = os.path.join(workdir, "config")
    os.makedirs(config, exist_ok=True)
    # At a scale, KWin 5 takes the output's from the command line, --width and --height in
    # logical pixels, and KWin 6 from its outputs file, taking --scale only as a factor of the
    # size; XWayland's screen has it through Scale.
    with open(os.path.join(config, "kwinrc"), "w") as kwinrc:
        kwinrc.write("[Xwayland]\nXwaylandEisNoPrompt=true\n" +
                     (f"Scale={scale}\n" if scale != 1 else ""))
    if scale != 1:
        with open(os.path.join(config, "kwinoutputconfig.json"), "w") as out:
            out.write(KWIN_OUTPUTS.format(width=width, height=height, scale=scale))
    scaled = ["--scale", str(scale)] if scale != 1 else []
    return [copy, "--virtual", "--xwayland", "--width", str(width // scale),
            "--height", str(height // scale), *scaled, "--socket", WAYLAND_SOCKET,
            "--no-lockscreen", command]


KWIN_OUTPUTS = """[
  {{"name": "outputs", "data": [{{"connectorName": "Virtual-0", "scale": {scale},
    "mode": {{"width": {width}, "height": {height}, "refreshRate": 60000}}}}]}},
  {{"name": "setups", "data": [{{"lidClosed": false, "outputs": [{{"enabled": true,
    "outputIndex": 0, "position": {{"x": 0, "y": 0}}, "priority": 0}}]}}]}}
]
"""


class WaylandSession(typing.NamedTuple):
    program: str  # the compositor
    command: typing.Callable  # (workdir, width, height, scale, command to start) -> command line
    desktop: str  # what the desktop's sessions call it in XDG_CURRENT_DESKTOP
    env: dict = {}  # what the compositor gets besides the session's environment


WAYLAND_SESSIONS = {
    "gnome": WaylandSession("mutter", _mutter, "GNOME"),
    # KWin hands the screen as shown over on D-Bus (org.kde.KWin.ScreenShot2) only to the
    # programs its desktop files name, such as Spectacle, unless told to ask no one's leave.
    "kde": WaylandSession("kwin_wayland", _kwin, "KDE",
                          {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"}),
}

# Started by the compositor once its XWayland is up: hands the session's X display and its key
# over to the test, then waits until the test lets go of the lifeline (a pipe), for mutter ends
# when its command does. kwin starts it apart from itself, in a session of its own, so only the
# lifeline takes it down however the test ends.
SESSION_REPORTER = """#!/bin/sh
{resources}printf '%s\\n%s\\n' "$DISPLAY" "${{XAUTHORITY:-}}" > {report}.part && mv {report}.part {report}
exec cat {lifeline} > /dev/null
"""


def wayland_listens(path):
    """Whether a compositor listens on the Wayland socket at path."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
            return True
        except OSError:
            return False


def ensure_x11_socket_dir():
    """XWayland's sockets go in /tmp/.X11-unix, which a booted Debian system has as every user's
    (systemd-tmpfiles makes it, mode 1777). A fresh container's /tmp lacks it, and mutter, which
    makes it through its umask then, refuses the result as not writable for all."""
    path = "/tmp/.X11-unix"
    try:
        os.mkdir(path)
        os.chmod(path, 0o1777)
    except FileExistsError:
        pass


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

REGISTRAR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_registrar.py")


# ---------------------------------------------------------------------------------------------
# The session


class XSession:
    """A working folder, an environment with nothing of the caller's desktop in it, and the
    processes started on the private display."""

    def __init__(self, prefix, dropped=()):
        self.workdir = tempfile.mkdtemp(prefix=prefix)
        self.processes = []
        self.compositor = None  # a Wayland session's, once started
        self.lifeline = None  # the write end of the pipe that its helpers live as long as
        dropped = {"DISPLAY", "WAYLAND_DISPLAY", *dropped}
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("QT_") and k not in dropped}
        for name in ("config", "runtime", "home"):
            os.makedirs(os.path.join(self.workdir, name), mode=0o700)
        self.env.update(XDG_CONFIG_HOME=os.path.join(self.workdir, "config"),
                        XDG_RUNTIME_DIR=os.path.join(self.workdir, "runtime"),
                        HOME=os.path.join(self.workdir, "home"))

    def log_path(self, name):
        return os.path.join(self.workdir, name + ".log")

    def spawn(self, name, argv, env=None, pass_fds=()):
        """Starts argv, logged as name, to be ended by close()."""
        process = spawn(argv, env or self.env, self.log_path(name), pass_fds)
        self.processes.append(process)
        return process

    def stop(self, process):
        """Ends one process this session started, with all it left behind. A compositor is asked
        alone first: it ends its XWayland and removes that server's lock file and socket, which
        kwin leaves behind in /tmp when XWayland dies under it."""
        stop_group(process, leader_first=process is self.compositor)

    def start_x(self, width, height, *options, dpi=None):
        """Starts Xvfb for this session. With dpi, the X resources say Xft.dpi: dpi from the
        start, as a desktop's session writes them before its window manager and programs start
        (96 is a scale of 1, 192 of 2): Qt and GTK scale by it, and window managers' title
        fonts grow with it."""
        self.env["DISPLAY"] = start_xvfb(
            lambda argv, pass_fds: self.spawn("xvfb", argv, pass_fds=pass_fds), width, height,
            "-nocursor", *options)
        if dpi:
            self.merge_resources(f"Xft.dpi: {dpi}")

    def merge_resources(self, *lines):
        """Adds resource lines ("Xft.dpi: 192") to the X server's resources, as desktops do:
        xrdb -merge, without the C preprocessor."""
        done = subprocess.run(["xrdb", "-quiet", "-merge", "-nocpp"], env=self.env,
                              input="".join(line + "\n" for line in lines), capture_output=True,
                              text=True, timeout=COMMAND_WAIT)
        if done.returncode != 0:
            raise Failure(f"xrdb -merge failed ({done.returncode}): {done.stderr.strip()}")

    def start_window_manager(self, name="openbox"):
        """Starts a window manager of WINDOW_MANAGERS and waits until it manages the screen."""
        argv, env = window_manager_command(name, self.env)
        self._start_managing(name, argv, env, lambda: True)

    def start_wayland_session(self, name, width, height, scale=1):
        """Starts the compositor of a WAYLAND_SESSIONS desktop on a virtual screen of width by
        height device pixels and waits until it listens and its window manager manages
        XWayland's screen; from then on this session's programs run inside it, with its
        WAYLAND_DISPLAY and XWayland's DISPLAY. At a whole scale above 1 the screen is a
        high-density one with X programs scaling themselves (see above), Xft.dpi written once
        XWayland is up, before any program of the session starts."""
        if name not in WAYLAND_SESSIONS:
            raise Failure(f"unknown Wayland session {name}; known: {', '.join(WAYLAND_SESSIONS)}")
        session = WAYLAND_SESSIONS[name]
        ensure_x11_socket_dir()
        report = os.path.join(self.workdir, "xwayland-display")
        lifeline = os.path.join(self.workdir, "lifeline")
        os.mkfifo(lifeline)
        # Held for reading and writing, the pipe opens at once and keeps a writer until close().
        self.lifeline = os.open(lifeline, os.O_RDWR)
        reporter = os.path.join(self.workdir, "report-display.sh")
        with open(reporter, "w") as out:
            resources = (f"echo 'Xft.dpi: {96 * scale}' | xrdb -quiet -merge -nocpp\n"
                         if scale != 1 else "")
            out.write(SESSION_REPORTER.format(report=shlex.quote(report),
                                              lifeline=shlex.quote(lifeline),
                                              resources=resources))
        os.chmod(reporter, 0o755)
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], WAYLAND_SOCKET)
        for variable in ("DISPLAY", "XAUTHORITY"):
            self.env.pop(variable, None)
        self.env.update(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP=session.desktop)

        def xwayland_up():
            if not os.path.exists(report):
                return False
            with open(report) as lines:
                display, authority = (lines.read().split("\n") + ["", ""])[:2]
            self.env["DISPLAY"] = display
            if authority:
                self.env["XAUTHORITY"] = authority
            return wayland_listens(socket_path)

        def forget_report():
            if os.path.exists(report):
                os.remove(report)

        argv = session.command(self.workdir, width, height, scale, reporter)
        self._start_managing(name, argv, dict(self.env, **session.env), xwayland_up,
                             before=forget_report, compositor=True)
        self.env["WAYLAND_DISPLAY"] = WAYLAND_SOCKET
        if scale != 1:
            self._check_scaled(name, width, height, scale)

    def _check_scaled(self, name, width, height, scale):
        """Fails unless X programs meet the scaled screen asked for: a compositor release that
        takes its settings otherwise would leave a session that only looks scaled."""
        screen = re.search(r"-geometry (\d+x\d+)", self.run("xwininfo", "-root"))
        dpi = re.search(r"^Xft\.dpi:\s*(\S+)", self.run("xrdb", "-query"), re.MULTILINE)
        found = (screen and screen[1], dpi and dpi[1])
        expected = (f"{width}x{height}", str(96 * scale))
        if found != expected:
            raise Failure(f"{name} at scale {scale} gave XWayland a screen of {found[0]} and "
                          f"Xft.dpi {found[1]}, not {expected[0]} and {expected[1]}")

    def _start_managing(self, name, argv, env, ready, before=lambda: None, compositor=False):
        """Starts argv, logged as name, until ready() comes true and a window manager then
        manages the X screen, within WM_WAIT; a start that dies or stalls is made again, up to
        WM_STARTS in all. before() runs ahead of each start."""
        for attempt in range(1, WM_STARTS + 1):
            before()
            manager = self.spawn(name, argv, env)
            if compositor:
                self.compositor = manager

            def managing():
                if manager.poll() is not None:
                    raise Failure(f"{name} exited with code {manager.returncode}")
                return ready() and "window id" in self.run("xprop", "-root",
                                                          "_NET_SUPPORTING_WM_CHECK")

            try:
                wait_until(f"{name} to manage the screen", managing, WM_WAIT)
                self.await_first_frame(name)
                return
            except Failure as failure:
                self.stop(manager)
                self.processes.remove(manager)
                said = self.log_text(name)[-2000:] or "(nothing)"
                print(f"{name} start {attempt} of {WM_STARTS} failed: {failure}; it said: {said}",
                      flush=True)
        raise Failure(f"{name} did not manage the screen in {WM_STARTS} starts")

    def await_first_frame(self, name):
        """Waits until the window manager has framed a window of a test's own, as a desktop's
        has long done by the time a user starts the program: some draw their frames in a
        client of their own that takes its time to start (GNOME's mutter 48)."""
        probe = self.spawn("frame-probe", ["xmessage", "-name", "frame-probe", "-geometry",
                                           "+0+0", "the window manager frames this window"])
        try:
            def framed():
                for window in self.search("--classname", "^frame-probe$"):
                    if "=" in self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS"):
                        return True
                return False
            wait_until(f"{name} to frame its first window", framed, WM_WAIT)
        finally:
            self.stop(probe)
            self.processes.remove(probe)

    def start_weston(self, socket_name="wayland-0"):
        """A headless weston listening on socket_name in this session's XDG_RUNTIME_DIR: a
        Wayland display with no X server of its own."""
        self.spawn("weston", ["weston", "--backend=headless-backend.so", "--shell=kiosk-shell.so",
                              f"--socket={socket_name}", "--no-config", "--idle-time=0"])
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket_name)
        wait_until(f"weston to listen on {socket_name}", lambda: wayland_listens(path))
        return socket_name

    def start_session_bus(self):
        """A session bus of this desktop's own, for the program and the services a test offers it.

        It activates nothing: the services a test needs it starts itself, so none is started
        twice or outlives the test.
        """
        config = os.path.join(self.workdir, "session-bus.conf")
        with open(config, "w") as out:
            out.write(SESSION_BUS_CONFIG.format(dir=os.path.join(self.workdir, "runtime")))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = start_reporting(
            lambda fd: self.spawn("dbus", ["dbus-daemon", f"--config-file={config}", "--nofork",
                                           f"--print-address={fd}"], pass_fds=(fd,)),
            "dbus-daemon", "its address", timeout=10)

    def start_menu_registrar(self):
        """Offers a global menu on the session bus, as KDE Plasma and Unity do; its log names
        every window that handed its menu bar over ("registrar")."""
        self.spawn("registrar", ["/usr/bin/python3", REGISTRAR])
        wait_until("the global menu service to own its name",
                   lambda: "ready" in self.log_text("registrar"))

    def log_text(self, name):
        """What the processes logged as name have written, stripped."""
        path = self.log_path(name)
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as log:
            return log.read().strip()

    def _complete(self, argv, timeout=COMMAND_WAIT):
        """A command run to its end in the session's environment, or a Failure after timeout."""
        try:
            return subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not return within {timeout} s") from None

    def run(self, *argv, check=False, timeout=COMMAND_WAIT):
        """A command's output; with check, a Failure when it fails."""
        done = self._complete(argv, timeout)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def close(self, show_logs=False):
        """Ends every process, last started first; shows their logs if asked; removes the
        working folder."""
        for process in reversed(self.processes):
            self.stop(process)
        self.processes.clear()
        if self.lifeline is not None:
            os.close(self.lifeline)
            self.lifeline = None
        if show_logs:
            for file_name in sorted(os.listdir(self.workdir)):
                name, extension = os.path.splitext(file_name)
                text = self.log_text(name) if extension == ".log" else ""
                if text:
                    print(f"--- {file_name}\n{text[-3000:]}")
        shutil.rmtree(self.workdir, ignore_errors=True)

    # What the X server shows.

    def search(self, *criteria):
        """The ids (decimal text) of the windows `xdotool search` finds with criteria. xdotool
        dies of X's BadWindow error when a window it listed goes away before it reads it, as a
        program's short-lived windows do: such a search is made again, not taken as no windows."""
        argv = ("xdotool", "search", *criteria)
        for _ in range(SEARCH_ATTEMPTS):
            done = self._complete(argv)
            if "X Error" not in done.stderr:
                return done.stdout.split()
        raise Failure(f"{' '.join(argv)} met a window going away {SEARCH_ATTEMPTS} times running")

    def visible(self, name_pattern, program="clubdesk"):
        """The program's mapped windows whose name matches, as {name: id}.

        Only windows of the program's class: a window manager may give its frames the name of
        the window inside (GNOME's mutter 48 draws them in a client of its own that does).
        """
        search = lambda field, pattern: set(self.search("--onlyvisible", field, pattern))
        found = {}
        for line in search("--name", name_pattern) & search("--classname", f"^{program}$"):
            found[self.run("xdotool", "getwindowname", line).strip()] = int(line)
        return found

    def client_rect(self, window):
        """The window's own area on screen: x, y, width, height."""
        done = self._complete(("xwininfo", "-id", str(window)))
        info = done.stdout
        if "Absolute upper-left X" not in info:
            raise Failure(f"xwininfo -id {window} says: {(info + done.stderr).strip()}")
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


# ---------------------------------------------------------------------------------------------
# The scripts' checks and their main()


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


def require_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"missing tools: {' '.join(missing)}", file=sys.stderr)
        return False
    return True


def stop_on_signals(budget=None):
    """CTest's timeout, ^C and the script's own time budget, if it has one, end the test
    through its finally blocks."""

    def interrupted(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(sig, interrupted)
    if budget:
        signal.alarm(budget)


def run_checks(argv, tools, open_session, body, overall, budget=None):
    """The main() of a script that checks the program named by argv[1] on a private desktop.

    open_session() makes the desktop and body(checks, desktop, program) does the checks; a
    Failure escaping body fails the check named overall. The desktop is closed on every way
    out, its logs shown when anything failed. Returns 0 when all passed, 1 when any failed, and
    2 when the script cannot run here.
    """
    if len(argv) != 2 or not os.access(argv[1], os.X_OK):
        print(f"usage: {argv[0]} /path/to/clubdesk", file=sys.stderr)
        return 2
    if not require_tools(*tools):
        return 2
    stop_on_signals(budget)
    program = os.path.abspath(argv[1])
    checks = Checks()
    started = time.monotonic()
    desktop = open_session()
    try:
        body(checks, desktop, program)
    except Failure as failure:
        checks.expect(False, overall, str(failure))
    finally:
        desktop.close(show_logs=bool(checks.failed))
    print(f"{time.monotonic() - started:.1f} s")
    print(f"{checks.passed} passed, {len(checks.failed)} failed")
    return 1 if checks.failed else 0
