"""Whether a window without a frame that lies over the main window looks part of it: just
outside the window's edges, over the main window, the screen shows the main window's own
pixels, not a shadow that a compositing window manager drew around the window.

Where a compositing manager runs, each window is drawn apart from the screen (redirected): a
GetImage of the main window then reads what the program drew, while the screen shows what the
compositor made of it all. Where none runs, a GetImage reads the screen itself, and there is
nothing to compare.
"""

import ctypes
import subprocess

import xsession
from screen import Shot
from xsession import Failure

# How far outside the window's edges a shadow is looked for. xfwm4's reaches 18 pixels past the
# left and top edges and a little less past the others, mutter's a few pixels past each edge,
# most below; the main window's client area leaves less than this beside the pages' left edge.
BAND = 12
SHOWN_WAIT = 3.0  # seconds for a compositor to finish showing the window (mutter zooms it in)


def _own_picture(desktop, window):
    """What the program drew in window, read from the X server (GetImage)."""
    place = desktop.client_rect(window)
    try:
        data = subprocess.run(["import", "-window", str(window), "xwd:-"], env=desktop.env,
                              capture_output=True, timeout=xsession.COMMAND_WAIT).stdout
    except subprocess.TimeoutExpired:
        data = b""
    if not data:
        raise Failure(f"import read no picture of window {window}")
    return Shot.from_xwd(data, origin=place[:2])


def compositing(display):
    """Whether a compositing manager runs on the X display's first screen: it owns the
    selection _NET_WM_CM_S0, as EWMH has it say so."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise Failure(f"cannot open the X display {display}")
    try:
        return x11.XGetSelectionOwner(connection,
                                      x11.XInternAtom(connection, b"_NET_WM_CM_S0", 0)) != 0
    finally:
        x11.XCloseDisplay(connection)


def _intersect(a, b):
    x0, y0 = max(a[0], b[0]), max(a[1], b[1])
    x1, y1 = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0) if x1 > x0 and y1 > y0 else None


def bands(window_rect, over, depth=BAND):
    """The strips depth pixels wide just outside each edge of window_rect that lie within over,
    as {side: (x, y, width, height)}."""
    x, y, w, h = window_rect
    around = {"left": (x - depth, y, depth, h), "right": (x + w, y, depth, h),
              "top": (x, y - depth, w, depth), "bottom": (x, y + h, w, depth)}
    found = {side: _intersect(strip, over) for side, strip in around.items()}
    return {side: strip for side, strip in found.items() if strip}


def _differences(screen, own, rect):
    """The points of rect where the screen does not show the main window's own pixels, with
    the two colours: [((x, y), on screen, own)]."""
    x0, y0, w, h = rect
    points = ((x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))
    return [(point, screen.rgb(*point), own.rgb(*point)) for point in points
            if screen.rgb(*point) != own.rgb(*point)]


def check_no_shadow(checks, desktop, name, window, main):
    """Checks that the screen just outside window's edges, where it lies over main's client
    area, is main's own. Says why it checks nothing where the screen as shown cannot be read or
    nothing composites."""
    if not desktop.screen_shown:
        print(f"      the screen as {desktop.window_manager} shows it cannot be read here: no "
              f"look for a shadow around {name}")
        return
    # A Wayland compositor draws every window itself, XWayland's too.
    if not desktop.wayland and not compositing(desktop.env["DISPLAY"]):
        print(f"      {desktop.window_manager} composites nothing: no shadow to look for around "
              f"{name}")
        return
    window_rect, main_rect = desktop.client_rect(window), desktop.client_rect(main)
    strips = bands(window_rect, main_rect)
    if not strips:
        raise Failure(f"{name} at {window_rect} does not lie over the main window at {main_rect}")
    found = {}

    def clear():
        screen, own = desktop.shot(None), _own_picture(desktop, main)
        found.clear()
        for side, strip in strips.items():
            wrong = _differences(screen, own, strip)
            if wrong:
                found[side] = wrong
        return not found

    try:
        xsession.wait_until(f"the main window's own pixels around {name}", clear,
                            timeout=SHOWN_WAIT)
    except Failure:
        pass
    detail = "; ".join(f"{side}: {len(wrong)} of {strips[side][2] * strips[side][3]} pixels "
                       f"differ, at {wrong[0][0]} the screen shows {wrong[0][1]}, the main "
                       f"window {wrong[0][2]}" for side, wrong in found.items())
    checks.expect(not found, f"no shadow around {name}: just outside its edges the screen shows "
                  "the main window's own pixels", detail)
