"""What a person sees, read pixel by pixel by screen position: the screen as Xvfb keeps it in its
framebuffer file, part of the screen as KWin shows it, or one window as the X server reads it.

A GetImage of Xvfb's root window may return black for some windows there; the framebuffer holds
what is shown.
"""

import os
import select
import struct
import sys
import time
import zlib

from xsession import Failure

KWIN_WAIT = 10.0  # seconds for KWin to hand a picture over
# The QImage formats KWin hands pictures over in (KWin 5 the first kind, KWin 6 may send the
# second), as (little endian, masks of red, green and blue).
KWIN_LAYOUTS = {
    # RGB32, ARGB32, ARGB32_Premultiplied: 0xAARRGGBB in the machine's order
    **dict.fromkeys((4, 5, 6), (sys.byteorder == "little", (0xFF0000, 0xFF00, 0xFF))),
    # RGBX8888, RGBA8888, RGBA8888_Premultiplied: the bytes red, green, blue, alpha
    **dict.fromkeys((16, 17, 18), (False, (0xFF000000, 0xFF0000, 0xFF00))),
}


class Shot:
    """A picture whose top left lies at origin on the screen, its pixels as rows of
    bytes_per_line, each pixel a number whose colours masks pick."""

    def __init__(self, pixels, size, bytes_per_line, bytes_per_pixel, little_endian, masks,
                 origin=(0, 0)):
        self.pixels, (self.width, self.height) = pixels, size
        self.bytes_per_line, self.bytes_per_pixel = bytes_per_line, bytes_per_pixel
        self.little_endian, self.masks, self.origin = little_endian, masks, origin

    @classmethod
    def from_xwd(cls, data, origin=(0, 0)):
        """A picture in XWD layout, as Xvfb's framebuffer file and xwd keep it."""
        header = struct.unpack(">25I", data[:100])
        header_size, colours = header[0], header[19]
        return cls(data[header_size + 12 * colours:], header[4:6], header[12], header[11] // 8,
                   header[7] == 0, header[14:17], origin)

    def rgb(self, x, y):
        x, y = x - self.origin[0], y - self.origin[1]
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise ValueError(f"{x},{y} lies outside the {self.width}x{self.height} picture")
        at = y * self.bytes_per_line + x * self.bytes_per_pixel
        value = int.from_bytes(self.pixels[at:at + self.bytes_per_pixel],
                               "little" if self.little_endian else "big")
        result = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            result.append((value & mask) >> shift)
        return tuple(result)

    def dark(self, x, y):
        return sum(self.rgb(x, y)) < 3 * 128

    def region(self, rect):
        x0, y0, w, h = rect
        return tuple(self.rgb(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))

    def row_rgb(self, y):
        """Picture row y (from the picture's top, not the screen's) as RGB bytes."""
        start = y * self.bytes_per_line
        if (self.bytes_per_pixel, self.little_endian, self.masks) == (4, True, (0xFF0000, 0xFF00,
                                                                                0xFF)):
            raw = self.pixels[start:start + 4 * self.width]
            row = bytearray(3 * self.width)
            row[0::3], row[1::3], row[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return bytes(row)
        x0, y0 = self.origin
        return b"".join(bytes(self.rgb(x0 + x, y0 + y)) for x in range(self.width))

    def save_png(self, path):
        rows = b"".join(b"\0" + self.row_rgb(y) for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            out.write(chunk(b"IEND", b""))


def read_kwin_screen(bus_address, rect):
    """The screen's pixels in rect (x, y, width, height) as KWin shows them, asked of it on the
    session bus at bus_address (org.kde.KWin.ScreenShot2, which writes them to a pipe)."""
    from gi.repository import Gio, GLib  # Debian's python3-gi; only KDE's screen needs it

    bus = Gio.DBusConnection.new_for_address_sync(
        bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    read_end, write_end = os.pipe()
    try:
        fds = Gio.UnixFDList.new_from_array([write_end])  # the list owns it from here
        write_end = None
        try:
            reply = bus.call_with_unix_fd_list_sync(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureArea", GLib.Variant("(iiuua{sv}h)", (*rect, {}, 0)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, int(KWIN_WAIT * 1000),
                fds, None)[0].unpack()[0]
        except GLib.Error as error:
            raise Failure(f"KWin gives no picture: {error.message}") from None
        finally:
            # Only KWin's copy of the write end may stay open, or the pipe never ends.
            for fd in fds.steal_fds():
                os.close(fd)
        data = bytearray()
        deadline = time.monotonic() + KWIN_WAIT
        while select.select([read_end], [], [], max(0, deadline - time.monotonic()))[0]:
            piece = os.read(read_end, 1 << 20)
            if not piece:
                break
            data += piece
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    layout = KWIN_LAYOUTS.get(reply.get("format")) if reply.get("type") == "raw" else None
    if layout is None:
        raise Failure(f"KWin's picture is of a kind not known here: {reply}")
    size, stride = (reply["width"], reply["height"]), reply["stride"]
    if len(data) < stride * size[1]:
        raise Failure(f"KWin handed {len(data)} bytes over for a picture of {reply}")
    return Shot(bytes(data), size, stride, 4, *layout, rect[:2])


def text_runs(is_ink, start, stop, gap):
    """Spans [first, last] of positions with ink, closer than gap pixels joined into one."""
    runs = []
    for pos in range(start, stop):
        if not is_ink(pos):
            continue
        if runs and pos - runs[-1][1] <= gap:
            runs[-1][1] = pos
        else:
            runs.append([pos, pos])
    return runs
