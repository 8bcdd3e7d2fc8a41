#!/usr/bin/python3
"""Builds Clubdesk's .deb from a configured and built tree and checks what it holds.

The package is made with CPack in a temporary folder (the build tree is only read), lintian
must find nothing to warn about, its file list and control fields are checked, it is unpacked with
dpkg -x, the menu entry and the AppStream metadata it ships are validated, its copyright file,
changelog and manual page are read back against their sources and the package's version, and the
unpacked program is started on a private X server with a window manager until its main window
shows; closing that window must end it cleanly.

Usage: package_test.py --cpack CPACK --config BUILD/CPackConfig.cmake --app-id ID --license FILE
"""

import argparse
import email.utils
import glob
import gzip
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from xml.etree import ElementTree

sys.dont_write_bytecode = True  # the shared module's compiled copy stays out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

from xsession import Failure, XSession, wait_until

WINDOW_WAIT = 15.0  # seconds for the main window to show, on a busy two-core machine
EXIT_WAIT = 10.0
ICON_SIZES = (16, 32, 48, 64, 128, 256)

# What the program needs at run time: the libraries it links (found by dpkg-shlibdeps, so each
# carries a version), the xcb platform plugin and the font that stands in for the windows' own.
LINKED_PACKAGES = ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6")
# Debian's move to a 64-bit time_t renamed library packages whose interface holds a time_t by
# this suffix (Debian 13: libqt6core6t64); either name is the same library.
TIME64_SUFFIX = "t64"
LOADED_PACKAGES = ("qt6-qpa-plugins", "fonts-liberation2")
# Qt's translations, which the program loads when they are there.
RECOMMENDED_PACKAGES = ("qt6-translations-l10n",)


def expected_files(app_id):
    files = {
        "usr/bin/clubdesk",
        f"usr/share/applications/{app_id}.desktop",
        f"usr/share/metainfo/{app_id}.metainfo.xml",
        f"usr/share/icons/hicolor/scalable/apps/{app_id}.svg",
        "usr/share/doc/clubdesk/copyright",
        "usr/share/doc/clubdesk/changelog.gz",
        "usr/share/man/man1/clubdesk.1.gz",
    }
    files.update(f"usr/share/icons/hicolor/{s}x{s}/apps/{app_id}.png" for s in ICON_SIZES)
    return files


def run(argv, timeout=60, **kwargs):
    try:
        return subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(argv)} did not finish within {timeout} s") from None


def run_ok(argv, timeout=60, **kwargs):
    done = run(argv, timeout, **kwargs)
    if done.returncode != 0:
        raise Failure(f"{' '.join(argv)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


# ---------------------------------------------------------------------------------------------
# The package


def build_package(cpack, config, out_dir):
    run_ok([cpack, "-G", "DEB", "--config", config, "-B", out_dir], timeout=90)
    debs = glob.glob(os.path.join(out_dir, "*.deb"))
    if len(debs) != 1:
        raise Failure(f"expected one .deb in {out_dir}, found {debs}")
    return debs[0]


def check_lintian(deb):
    # Errors and warnings fail, with no overrides: each would be a reason for Debian to refuse
    # the package. Informational tags are shown but let through.
    done = run(["lintian", "--display-info", "--fail-on", "error,warning", deb], timeout=120)
    tags = [line for line in done.stdout.splitlines() if line[1:3] == ": "]
    for tag in tags:
        print(f"     lintian {tag}")
    complaints = [tag for tag in tags if tag[0] in "EW"]
    if done.returncode != 0 or complaints:
        raise Failure(f"lintian ({done.returncode}):\n{done.stdout}{done.stderr}")


def check_contents(deb, app_id):
    entries = {}
    for line in run_ok(["dpkg-deb", "-c", deb]).splitlines():
        mode, owner, _size, _date, _time, path = line.split(maxsplit=5)
        if not mode.startswith("d"):
            entries[path.removeprefix("./")] = (mode, owner)
    expected = expected_files(app_id)
    missing, extra = expected - entries.keys(), entries.keys() - expected
    if missing or extra:
        raise Failure(f"package contents differ: missing {sorted(missing)}, extra {sorted(extra)}")
    for path, (mode, owner) in entries.items():
        if owner != "root/root":
            raise Failure(f"{path} is owned by {owner}, not root/root")
    if entries["usr/bin/clubdesk"][0] != "-rwxr-xr-x":
        raise Failure(f"usr/bin/clubdesk has mode {entries['usr/bin/clubdesk'][0]}")


def parse_depends(field):
    """{package: version constraint or ''} for every alternative of a Depends field."""
    packages = {}
    for clause in field.split(","):
        for alternative in clause.split("|"):
            name, _, constraint = alternative.strip().partition(" ")
            if name:
                packages[name] = constraint.strip()
    return packages


def check_control(deb):
    def field(name):
        return run_ok(["dpkg-deb", "-f", deb, name]).strip()

    architecture = run_ok(["dpkg", "--print-architecture"]).strip()
    for name, wanted in (("Package", "clubdesk"), ("Architecture", architecture)):
        if field(name) != wanted:
            raise Failure(f"{name} is {field(name)!r}, expected {wanted!r}")
    for name in ("Version", "Maintainer", "Section", "Description"):
        if not field(name):
            raise Failure(f"the control field {name} is empty")
    depends = parse_depends(field("Depends"))
    for package in LINKED_PACKAGES:
        names = (package, package + TIME64_SUFFIX)
        if not any(depends.get(name, "").startswith("(>=") for name in names):
            raise Failure(f"Depends lacks a versioned {' or '.join(names)} from dpkg-shlibdeps: "
                          f"{depends}")
    for package in LOADED_PACKAGES:
        if package not in depends:
            raise Failure(f"Depends lacks {package}: {depends}")
    recommends = parse_depends(field("Recommends"))
    for package in RECOMMENDED_PACKAGES:
        if package not in recommends:
            raise Failure(f"Recommends lacks {package}: {recommends}")
    return field("Depends"), field("Version")


# ---------------------------------------------------------------------------------------------
# The unpacked files


def check_desktop_entry(path):
    # Hints count too: one of them is the only word about a missing main category, which
    # hides the program in a catch-all corner of the menu.
    done = run(["desktop-file-validate", path])
    output = (done.stdout + done.stderr).strip()
    if done.returncode != 0 or output:
        raise Failure(f"desktop-file-validate {path} ({done.returncode}):\n{output}")


# What a validator older than the metadata's format may say of it, by the first version that
# knows better. AppStream 1.0 names the developer in <developer> and calls the older
# <developer_name> deprecated; 0.16 (Debian 12) knows only the older one, so it reads the newer
# element as unknown, and no metadata satisfies both.
OLDER_VALIDATORS_SAY = {
    "unknown-tag developer": (1, 0),
}


def appstream_version():
    """appstreamcli's version, as a tuple of numbers."""
    words = run_ok(["appstreamcli", "--version"]).split()
    numbers = re.match(r"[0-9.]+", words[-1] if words else "")
    if not numbers:
        raise Failure(f"appstreamcli --version names no version: {' '.join(words)!r}")
    return tuple(int(n) for n in numbers.group().strip(".").split("."))


def metainfo_complaints(output, version):
    """The lines of a validator's report that fail the check: errors, warnings and infos, but
    for what OLDER_VALIDATORS_SAY where this validator is older than the version that accepts it.
    Pedantic notes (such as the upper-case letter of the reverse-DNS id) are let through."""
    complaints = []
    for line in output.splitlines():
        line = line.strip()
        if line[:2] not in ("E:", "W:", "I:"):
            continue
        # "I: COMPONENT:LINE: TAG DETAIL"
        said = line.split(": ", 2)[-1]
        if line[:2] == "I:" and version < OLDER_VALIDATORS_SAY.get(said, version):
            continue
        complaints.append(line)
    return complaints


def check_metainfo(root, path):
    # The tree check also looks for the menu entry.
    version = appstream_version()
    for argv in (["appstreamcli", "validate", "--no-net", path],
                 ["appstreamcli", "validate-tree", "--no-net", root]):
        done = run(argv)
        output = done.stdout + done.stderr
        if done.returncode != 0 or metainfo_complaints(output, version):
            raise Failure(f"{' '.join(argv)} ({done.returncode}):\n{output}")


def check_icon_sizes(root, app_id):
    for size in ICON_SIZES:
        path = os.path.join(root, f"usr/share/icons/hicolor/{size}x{size}/apps/{app_id}.png")
        with open(path, "rb") as icon:
            header = icon.read(24)
        if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
            raise Failure(f"{path} is not a PNG")
        width, height = struct.unpack(">II", header[16:24])
        if (width, height) != (size, size):
            raise Failure(f"{path} is {width}x{height}, not {size}x{size}")


def check_copyright(path, license_path):
    # The licence in the copyright file is LICENSE's permission notice, indented one blank,
    # its empty lines written " .".
    with open(path) as copyright_file:
        text = copyright_file.read()
    with open(license_path) as license_file:
        notice = license_file.read().partition("\n\nPermission")[2]
    if not text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                           "copyright-format/1.0/\n"):
        raise Failure(f"{path} is not in the machine-readable format:\n{text[:200]}")
    # The stand-alone licence paragraph, not the Files paragraph's License field.
    paragraph = text.partition("\n\nLicense: MIT\n")[2].partition("\n\n")[0]
    shipped = "\n".join("" if line == " ." else line[1:] for line in paragraph.split("\n"))
    if not notice or shipped != "Permission" + notice.rstrip("\n"):
        raise Failure(f"{path}'s MIT licence text differs from {license_path}:\n{paragraph}")


def check_changelog(path, version, metainfo):
    # The newest entry is this package, and the release software centres show (AppStream) is
    # the same one on the same day.
    with gzip.open(path, "rt") as compressed:
        text = compressed.read()
    plain = path.removesuffix(".gz")
    with open(plain, "w") as changelog:
        changelog.write(text)
    fields = {name: run_ok(["dpkg-parsechangelog", "-l", plain, "-S", name]).strip()
              for name in ("Version", "Date")}
    if fields["Version"] != version:
        raise Failure(f"the changelog's newest entry is {fields['Version']!r}, "
                      f"the package's {version!r}")
    day = email.utils.parsedate_to_datetime(fields["Date"]).date().isoformat()
    release = ElementTree.parse(metainfo).find("releases/release")
    if release is None or (release.get("version"), release.get("date")) != (version, day):
        found = None if release is None else (release.get("version"), release.get("date"))
        raise Failure(f"the AppStream metadata's newest release is {found}, "
                      f"the changelog's ({version!r}, {day!r})")


def check_manual_page(path, version):
    # As a reader would see it; groff's and man's complaints fail the check.
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    done = run(["man", "--warnings", "-P", "cat", "-l", path], env=env)
    page = done.stdout
    if done.returncode != 0 or done.stderr.strip():
        raise Failure(f"man -l {path} ({done.returncode}):\n{done.stderr}")
    wanted = ("NAME", "clubdesk - ", "SYNOPSIS", "--help", "--version", "ENVIRONMENT",
              "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "Xft.dpi", "DISPLAY", "WAYLAND_DISPLAY",
              "EXIT STATUS", f"Clubdesk {version}")
    missing = [word for word in wanted if word not in page]
    if missing:
        raise Failure(f"the manual page lacks {missing}:\n{page}")


def check_version_answer(program, version):
    # Without a display, as on a build machine or over SSH.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    first = run_ok([program, "--version"], env=env).partition("\n")[0]
    if first != f"clubdesk {version}":
        raise Failure(f"clubdesk --version says {first!r}, the package is {version!r}")


def check_no_build_paths(program):
    # A run path into the build tree would let the launch below pass on files the package
    # does not hold.
    dynamic = run_ok(["readelf", "--dynamic", program])
    if "(RPATH)" in dynamic or "(RUNPATH)" in dynamic:
        raise Failure(f"{program} keeps a run path:\n{dynamic}")


# ---------------------------------------------------------------------------------------------
# Starting the unpacked program


def launch_and_close(program):
    desktop = XSession("clubdesk-package-x-")
    desktop.env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    failed = True
    try:
        desktop.start_x(1280, 1024)
        desktop.start_window_manager()
        app = desktop.spawn("clubdesk", [program])

        def form1():
            if app.poll() is not None:
                raise Failure(f"clubdesk exited ({app.returncode}) before showing Form1")
            found = desktop.visible("^Form1$")
            return found.get("Form1")

        window = wait_until("the window Form1", form1, WINDOW_WAIT, interval=0.1)
        pid = desktop.run("xdotool", "getwindowpid", str(window), check=True).strip()
        if pid != str(app.pid):
            raise Failure(f"Form1 belongs to process {pid}, not to the started clubdesk {app.pid}")

        # Closing the main window, as its title bar button would, ends the run.
        desktop.run("wmctrl", "-i", "-c", hex(window), check=True)
        try:
            code = app.wait(timeout=EXIT_WAIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"clubdesk still runs {EXIT_WAIT:.0f} s after Form1 was closed") from None
        if code != 0:
            raise Failure(f"clubdesk ended with code {code} after Form1 was closed")
        failed = False
    finally:
        # The X server's, openbox's and the program's own output, when anything went wrong.
        desktop.close(show_logs=failed)


# ---------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True, help="the build's CPackConfig.cmake")
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--license", required=True, help="the source tree's LICENSE")
    args = parser.parse_args()
    # A polite stop (SIGTERM) unwinds like a failure, so the X server and the temporary
    # folder are cleaned up; a SIGKILL takes the helpers along through their death signal.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped by SIGTERM"))

    tools = ("dpkg-deb", "dpkg", "dpkg-shlibdeps", "dpkg-parsechangelog", "file", "readelf",
             "lintian", "man", "desktop-file-validate", "appstreamcli", "Xvfb", "openbox",
             "xdotool", "wmctrl")
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"FAIL: missing tools: {' '.join(missing)}")
        return 1

    work = tempfile.mkdtemp(prefix="clubdesk-package-")
    started = time.monotonic()

    def step(name, action, *action_args):
        began = time.monotonic()
        result = action(*action_args)
        print(f"ok   {name} ({time.monotonic() - began:.1f} s)", flush=True)
        return result

    try:
        root = os.path.join(work, "root")
        deb = step("cpack builds the .deb", build_package, args.cpack, args.config,
                   os.path.join(work, "cpack"))
        step("lintian finds no error and no warning", check_lintian, deb)
        step("the package holds exactly the expected files", check_contents, deb, args.app_id)
        depends, version = step("the control fields and Depends", check_control, deb)
        print(f"     Depends: {depends}")
        step("dpkg -x unpacks it", run_ok, ["dpkg", "-x", deb, root])
        step("desktop-file-validate", check_desktop_entry,
             os.path.join(root, f"usr/share/applications/{args.app_id}.desktop"))
        step("appstreamcli validate and validate-tree", check_metainfo, root,
             os.path.join(root, f"usr/share/metainfo/{args.app_id}.metainfo.xml"))
        step("icon sizes", check_icon_sizes, root, args.app_id)
        docs = os.path.join(root, "usr/share/doc/clubdesk")
        step("the copyright file carries LICENSE", check_copyright,
             os.path.join(docs, "copyright"), args.license)
        step("the changelog's newest entry is the package's version and AppStream release",
             check_changelog, os.path.join(docs, "changelog.gz"), version,
             os.path.join(root, f"usr/share/metainfo/{args.app_id}.metainfo.xml"))
        step("man -l renders the manual page without a complaint", check_manual_page,
             os.path.join(root, "usr/share/man/man1/clubdesk.1.gz"), version)
        program = os.path.join(root, "usr/bin/clubdesk")
        step("the unpacked program's --version is the package's, with no display",
             check_version_answer, program, version)
        step("no run path in the program", check_no_build_paths, program)
        step("the unpacked program shows Form1 under Xvfb and ends when it closes",
             launch_and_close, program)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"all package checks passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
