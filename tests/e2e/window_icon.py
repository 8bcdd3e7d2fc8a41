"""The icon a window names for its title bar, taskbar entry and switcher (_NET_WM_ICON), and the
program's icon as packaging/icons holds it, to tell whether they are the same picture.

The PNGs are decoded here with zlib alone: only the standard library and Debian's python3-xlib
are at hand, and a decoder of our own cannot share a fault with Qt's.

    window_icon.py WINDOW    prints each size of the window's icon on $DISPLAY, one a line:
                             width, height, then the pixels as ARGB numbers, row by row

The test reads the icon through this script, run in the desktop's environment: python-xlib
finds the X server's authority (XAUTHORITY, which GNOME's XWayland asks for) in its own.
"""

import os
import struct
import sys
import zlib

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "icons")
ICON_FILE = "io.github.clubdesk.Clubdesk-{size}.png"


def window_icons(run, window):
    """{(width, height): [ARGB, row by row]} of every size in the window's _NET_WM_ICON, read
    through run(*argv), which runs a command in the desktop's environment and returns its
    output."""
    icons = {}
    for line in run(sys.executable, os.path.abspath(__file__), str(window)).splitlines():
        width, height, *pixels = map(int, line.split())
        icons[(width, height)] = pixels
    return icons


def print_window_icons(window):
    import Xlib.X
    import Xlib.display

    display = Xlib.display.Display()
    try:
        property = display.create_resource_object("window", window).get_full_property(
            display.intern_atom("_NET_WM_ICON"), Xlib.X.AnyPropertyType, sizehint=1 << 20)
    finally:
        display.close()
    values = list(property.value) if property else []
    at = 0
    while at + 2 <= len(values):
        width, height = values[at:at + 2]
        print(" ".join(map(str, values[at:at + 2 + width * height])))
        at += 2 + width * height


def _unfilter(rows, width):
    """The bytes of each row of an 8-bit RGBA PNG without its filters (PNG's section 9)."""
    stride, previous, out = width * 4, bytes(width * 4), []
    for kind, row in rows:
        line = bytearray(row)
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, up_left = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - up_left), 2, up_left))[2]
                line[i] = (line[i] + near) & 0xFF
        out.append(bytes(line))
        previous = line
    return out


def png_argb(size):
    """The program's icon at size as packaging/icons holds it, in _NET_WM_ICON's ARGB order."""
    with open(os.path.join(ICONS, ICON_FILE.format(size=size)), "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{ICON_FILE.format(size=size)} is no PNG")
    at, header, packed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{ICON_FILE.format(size=size)} is not 8-bit RGBA without interlace")
    raw, stride = zlib.decompress(packed), width * 4 + 1
    rows = [(raw[y * stride], raw[y * stride + 1:(y + 1) * stride]) for y in range(height)]
    pixels = []
    for row in _unfilter(rows, width):
        for x in range(0, len(row), 4):
            r, g, b, a = row[x:x + 4]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return pixels


def differences(shown, expected):
    """How many pixels differ beyond the rounding that Qt's premultiplied pixmaps make: the
    colour of a transparent pixel is lost, and a translucent one's may move by a step."""
    def channels(argb):
        alpha = argb >> 24
        return alpha, [((argb >> shift) & 0xFF) * alpha / 255 for shift in (16, 8, 0)]

    if len(shown) != len(expected):
        return max(len(shown), len(expected))
    count = 0
    for one, other in zip(shown, expected):
        (alpha, colours), (alpha2, colours2) = channels(one), channels(other)
        if alpha != alpha2 or any(abs(c - c2) > 1 for c, c2 in zip(colours, colours2)):
            count += 1
    return count


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print_window_icons(int(sys.argv[1], 0))
