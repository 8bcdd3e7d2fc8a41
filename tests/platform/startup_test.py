#!/usr/bin/python3
"""Clubdesk where no display can be opened, as in an SSH session or a container.

With DISPLAY, WAYLAND_DISPLAY and every QT_ variable unset, or naming displays that do not
answer, the program must say so in one plain line on standard error and end with status 1, not
in Qt's abort; so too where xcb is the platform chosen and its X display does not answer.
-h, --help and --version must answer on standard output with status 0, and an argument that
neither Clubdesk nor Qt takes must be named in one line on standard error, with status 2,
display or none. Any other platform named with -platform or QT_QPA_PLATFORM stays Qt's to
start, display or none; a Wayland display with a compositor behind it (a headless weston) is
Qt's to run on, and so is an X display that answers (an Xvfb) where xcb is chosen.

Usage: startup_test.py /path/to/clubdesk VERSION
"""

import os
import signal
import socket
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from xsession import Checks, Failure, XSession, require_tools, stop_on_signals

RUN_WAIT = 20  # seconds for an answer that needs no display, on a busy two-core machine
KEEPS_RUNNING = 3.0  # seconds a run on a chosen platform must last to count as started
ADVICE = ("; run it inside a desktop session, or set QT_QPA_PLATFORM, for example "
          "QT_QPA_PLATFORM=vnc to serve it over VNC")
DEAD_X = ":399"  # an X display that nothing answers on


def bare_environment(runtime_dir, **extra):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime_dir, LC_ALL="C.UTF-8", **extra)
    return env


def run(program, args, env, stdout=subprocess.PIPE):
    """(status, standard output, standard error); a run that outlives RUN_WAIT is killed."""
    try:
        done = subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=subprocess.PIPE, text=True, timeout=RUN_WAIT)
    except subprocess.TimeoutExpired:
        return "still running after %d s" % RUN_WAIT, "", ""
    return done.returncode, done.stdout or "", done.stderr


def leave_deaf_socket(path):
    """A socket file with no one listening, as a compositor that died leaves behind."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as gone:
        gone.bind(path)


def check_no_display(checks, program, runtime_dir):
    # Qt counts an empty variable as unset, and so must the program; arguments that are
    # not ours change nothing.
    deaf = os.path.join(runtime_dir, "wayland-deaf")
    leave_deaf_socket(deaf)
    # The line names the displays tried, as they were named, or says none was.
    none = "no display found"
    cases = (("nothing set", [], {}, none),
             ("empty variables", [], {"DISPLAY": "", "WAYLAND_DISPLAY": "", "QT_QPA_PLATFORM": ""},
              none),
             ("Qt's arguments that name no display", ["-reverse", "-style", "fusion"], {}, none),
             # a leftover DISPLAY, as in an SSH session whose forwarding has ended
             ("an X display that does not answer", [], {"DISPLAY": ":65001"},
              "cannot open display :65001"),
             ("-display naming one that does not answer", ["-display", ":65001"], {},
              "cannot open display :65001"),
             # a leftover WAYLAND_DISPLAY, its compositor gone
             ("a Wayland display whose socket is missing", [], {"WAYLAND_DISPLAY": "wayland-9"},
              "cannot open Wayland display wayland-9"),
             ("a Wayland socket nobody listens on", [], {"WAYLAND_DISPLAY": "wayland-deaf"},
              "cannot open Wayland display wayland-deaf"),
             ("a Wayland socket nobody listens on, by its path", [], {"WAYLAND_DISPLAY": deaf},
              f"cannot open Wayland display {deaf}"),
             ("neither the X display nor the Wayland one answers", [],
              {"DISPLAY": ":65001", "WAYLAND_DISPLAY": "wayland-deaf"},
              "cannot open display :65001 or Wayland display wayland-deaf"))
    expect_no_display(checks, program, runtime_dir, cases)


def expect_no_display(checks, program, runtime_dir, cases):
    """Each case (what, arguments, variables, said) ends with 'clubdesk: said' and the advice."""
    for what, args, extra, said in cases:
        status, out, err = run(program, args, bare_environment(runtime_dir, **extra))
        expected = f"clubdesk: {said}{ADVICE}\n"
        checks.expect(status == 1 and out == "" and err == expected,
                      f"no display, {what}: '{said}' on one line on standard error and status 1",
                      f"status {status}, stdout {out!r}, stderr {err!r}")


def check_chosen_xcb(checks, program, runtime_dir):
    # Qt would abort on these, status 134, saying that reinstalling the program may help.
    cases = (("QT_QPA_PLATFORM=xcb", [], {"QT_QPA_PLATFORM": "xcb", "DISPLAY": DEAD_X},
              f"cannot open display {DEAD_X}"),
             ("-platform xcb", ["-platform", "xcb"], {"DISPLAY": DEAD_X},
              f"cannot open display {DEAD_X}"),
             ("xcb with its plugin's arguments and -display", ["-display", DEAD_X],
              {"QT_QPA_PLATFORM": "xcb:any=argument"}, f"cannot open display {DEAD_X}"),
             ("QT_QPA_PLATFORM=xcb and no X display named", [], {"QT_QPA_PLATFORM": "xcb"},
              "no display found"))
    expect_no_display(checks, program, runtime_dir, cases)


def check_bad_command_lines(checks, program, runtime_dir):
    # As GNU programs end on them; with no display, as none is needed to say so.
    cases = ((["--versoin"], "unrecognized option '--versoin'"),
             (["-x"], "unrecognized option '-x'"),
             (["-reverse", "tickets.txt"], "unexpected argument 'tickets.txt'"),
             (["-style"], "option '-style' requires an argument"))
    for args, said in cases:
        status, out, err = run(program, args, bare_environment(runtime_dir))
        expected = f"clubdesk: {said}; try 'clubdesk --help'\n"
        checks.expect(status == 2 and out == "" and err == expected,
                      f"{' '.join(args)}: \"{said}\" on one line on standard error and status 2",
                      f"status {status}, stdout {out!r}, stderr {err!r}")


def check_answers(checks, program, version, runtime_dir):
    env = bare_environment(runtime_dir)
    status, out, err = run(program, ["--version"], env)
    checks.expect(status == 0 and out.splitlines()[:1] == [f"clubdesk {version}"] and err == "",
                  f"--version prints 'clubdesk {version}' first, with no display",
                  f"status {status}, stdout {out!r}, stderr {err!r}")
    status, out, err = run(program, ["--help"], env)
    named = all(word in out for word in ("Usage: clubdesk", "--version", "QT_QPA_PLATFORM",
                                         "DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                                         "Xft.dpi"))
    checks.expect(status == 0 and out.startswith("Usage: clubdesk") and named and err == "",
                  "--help prints the usage, the options and the environment, with no display",
                  f"status {status}, stdout {out!r}, stderr {err!r}")
    help_text = out
    status, out, err = run(program, ["-h"], env)
    checks.expect(status == 0 and out == help_text and err == "", "-h prints what --help does",
                  f"status {status}, stdout {out!r}, stderr {err!r}")
    with open("/dev/full", "w") as full:
        status, _, err = run(program, ["--help"], env, stdout=full)
    checks.expect(status == 1, "--help into a full device ends with status 1",
                  f"status {status}, stderr {err!r}")


def keeps_running(program, args, env):
    """None when the run lasts KEEPS_RUNNING seconds, else how it ended and what it said."""
    with tempfile.TemporaryFile() as err:
        process = subprocess.Popen([program, *args], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=err)
        try:
            status = process.wait(timeout=KEEPS_RUNNING)
        except subprocess.TimeoutExpired:
            return None
        finally:
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.wait(timeout=RUN_WAIT)
        err.seek(0)
        return f"ended with status {status}: {err.read().decode(errors='replace')!r}"


def check_chosen_platforms(checks, program, runtime_dir):
    cases = (("-platform offscreen", ["-platform", "offscreen"], {}),
             ("QT_QPA_PLATFORM=offscreen", [], {"QT_QPA_PLATFORM": "offscreen"}))
    for what, args, extra in cases:
        ended = keeps_running(program, args, bare_environment(runtime_dir, **extra))
        checks.expect(ended is None,
                      f"{what} with no display starts the program, which keeps running", ended)


def check_live_wayland(checks, program, session):
    """With a compositor behind WAYLAND_DISPLAY and no X display that answers, the run is Qt's,
    which takes the Wayland display: there is no other."""
    runtime_dir = session.env["XDG_RUNTIME_DIR"]
    name = session.start_weston()
    cases = (("a live Wayland display and no X one", {"WAYLAND_DISPLAY": name}),
             ("a live Wayland display named by its path, beside an X display that does not "
              "answer", {"WAYLAND_DISPLAY": os.path.join(runtime_dir, name), "DISPLAY": ":65001"}))
    for what, extra in cases:
        ended = keeps_running(program, [], bare_environment(runtime_dir, **extra))
        checks.expect(ended is None, f"{what}: the program starts and keeps running", ended)
    # xcb chosen has Qt try X alone
    expect_no_display(checks, program, runtime_dir, (
        ("xcb chosen beside a live Wayland display", ["-platform", "xcb"],
         {"WAYLAND_DISPLAY": name, "DISPLAY": DEAD_X}, f"cannot open display {DEAD_X}"),))


def check_live_x(checks, program, session):
    """With xcb chosen and an X display that answers, the run is Qt's, on that display."""
    runtime_dir = session.env["XDG_RUNTIME_DIR"]
    session.start_x(640, 480)
    display = session.env["DISPLAY"]
    cases = (("QT_QPA_PLATFORM=xcb with its plugin's arguments", [],
              {"QT_QPA_PLATFORM": "xcb:any=argument", "DISPLAY": display}),
             ("-platform xcb -display, DISPLAY not answering", ["-platform", "xcb", "-display",
                                                               display], {"DISPLAY": DEAD_X}))
    for what, args, extra in cases:
        ended = keeps_running(program, args, bare_environment(runtime_dir, **extra))
        checks.expect(ended is None, f"{what}: the program starts and keeps running", ended)


def main(argv):
    if len(argv) != 3 or not os.access(argv[1], os.X_OK):
        print(f"usage: {argv[0]} /path/to/clubdesk VERSION", file=sys.stderr)
        return 2
    if not require_tools("weston", "Xvfb"):
        return 2
    stop_on_signals()
    program, version = os.path.abspath(argv[1]), argv[2]
    checks = Checks()
    session = XSession("clubdesk-startup-")
    try:
        runtime_dir = session.env["XDG_RUNTIME_DIR"]
        check_no_display(checks, program, runtime_dir)
        check_chosen_xcb(checks, program, runtime_dir)
        check_bad_command_lines(checks, program, runtime_dir)
        check_answers(checks, program, version, runtime_dir)
        check_chosen_platforms(checks, program, runtime_dir)
        check_live_wayland(checks, program, session)
        check_live_x(checks, program, session)
    except Failure as failure:
        checks.expect(False, "weston and Xvfb started", str(failure))
    finally:
        session.close(show_logs=bool(checks.failed))
    print(f"{checks.passed} passed, {len(checks.failed)} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
