#!/usr/bin/python3
"""Runs one command and takes down with it every process the command leaves behind.

Daemons started by a test's helpers (the AT-SPI bus launcher starts a dbus-daemon, which starts
the registry) fork away from their parents; as a child subreaper this process inherits them.
When it is told to stop, or the test that started it dies in any way, it ends the command and
all of them. It exits with the command's exit code.

Usage: supervise.py command [argument...]
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
GRACE = 2.0  # seconds between asking the processes to end and killing them


def children(state_wanted=lambda state: state != "Z"):
    """Processes whose parent is this one, by their state (zombies are left out)."""
    mine = str(os.getpid())
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rpartition(")")[2].split()
        except OSError:
            continue
        if fields[1] == mine and state_wanted(fields[0]):
            found.append(int(entry))
    return found


def reap(keep):
    """Collects the orphans that have ended; the command, keep, is left for Popen to collect."""
    for pid in children(lambda state: state == "Z"):
        if pid != keep:
            try:
                os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass


def end_all(keep):
    """Ends every process below this one, asking first, then killing; whatever a dying process
    leaves behind is reparented here and told in turn."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        told = set()
        deadline = time.monotonic() + GRACE
        while True:
            alive = set(children())
            if not alive:
                return
            for pid in alive - told:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            told |= alive
            if time.monotonic() >= deadline:
                break
            reap(keep)
            time.sleep(0.02)


def main(argv):
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    stopping = []
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda signum, _frame: stopping.append(signum))
    if os.getppid() == 1:  # the test was already gone before the death signal was armed
        return 1
    command = subprocess.Popen(argv[1:], close_fds=False)
    while not stopping and command.poll() is None:
        time.sleep(0.05)
    end_all(command.pid)
    code = command.wait()
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
