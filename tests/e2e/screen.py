"""What a person sees: the screen as Xvfb keeps it in its framebuffer file, read pixel by pixel.

A GetImage of the root window may return black for some windows there; the framebuffer holds
what is shown.
"""

import struct
import zlib


class Shot:
    """The screen as Xvfb's framebuffer file holds it, in XWD layout."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = header[0], header[4], header[5]
        self.little_endian = header[7] == 0
        self.bytes_per_pixel = header[11] // 8
        self.bytes_per_line = header[12]
        self.masks = header[14:17]
        colours = header[19]
        self.pixels = data[header_size + 12 * colours:]

    def rgb(self, x, y):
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
        start = y * self.bytes_per_line
        if (self.bytes_per_pixel, self.little_endian, self.masks) == (4, True, (0xFF0000, 0xFF00,
                                                                                0xFF)):
            raw = self.pixels[start:start + 4 * self.width]
            row = bytearray(3 * self.width)
            row[0::3], row[1::3], row[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return bytes(row)
        return b"".join(bytes(self.rgb(x, y)) for x in range(self.width))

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
