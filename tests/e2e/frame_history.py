"""Every place and size a window manager's frame had while it was on screen.

xev, watching the root window's children, logs each top-level window as it is created,
configured, mapped and unmapped; a reparenting window manager's frames are those children. The
log, read back, tells whether a frame ever changed place or size while the user could see it.
"""

import re

# xev's blocks: "ConfigureNotify event, ...,\n    event 0x2d8, window 0x600006, (191,153), width
# 781, height 552, ..."; the last "window" names the window the event is about.
BLOCK = re.compile(r"^(\w+) event,.*?(?=^\S|\Z)", re.M | re.S)
WINDOW = re.compile(r"window (0x[0-9a-f]+)")
GEOMETRY = re.compile(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)")


def watch_command():
    """The command that logs what happens to the root window's children, one event a block.

    stdbuf makes xev write each event as it comes, not when its output buffer fills.
    """
    return ["stdbuf", "-oL", "xev", "-root", "-event", "substructure"]


def shown_geometries(log, frame, client, drawn_outside=False):
    """The places and sizes (x, y, width, height) that the frame around client had while it was
    mapped and laid out, in order.

    Window managers make a frame as a 1 by 1 window (kwin), at the client's own place and size
    (mutter 43), or in the screen's corner around a 1 by 1 client (mutter 48, whose frames are
    drawn by a client of its own), map it and lay it out at once, before anything is drawn in it;
    until the frame can hold the client and differs from the client's own place, it has not been
    seen yet. A frame's id may be used again for a later frame (mutter 48's frames client does):
    the history starts with the frame's creation. A compositor that draws the frame itself,
    outside X (KWin 6 in a Wayland session), wraps the client in a window of the client's own
    place and size, whose places are then the frame's (drawn_outside).
    """
    geometry, client_place, mapped, seen = None, None, False, []
    for block in BLOCK.finditer(log):
        kind, text = block.group(1), block.group(0)
        windows = WINDOW.findall(text)
        found = GEOMETRY.search(text)
        subject = int(windows[-1], 16) if windows else None
        if subject == client and found and kind in ("CreateNotify", "ConfigureNotify"):
            client_place = tuple(int(n) for n in found.groups())
        if subject != frame:
            continue
        if kind == "CreateNotify":
            mapped, seen = False, []
        if kind in ("CreateNotify", "ConfigureNotify") and found:
            geometry = tuple(int(n) for n in found.groups())
        elif kind == "MapNotify":
            mapped = True
        elif kind in ("UnmapNotify", "DestroyNotify"):
            mapped = False
        holds_client = geometry and (not client_place or (geometry[2] >= client_place[2] and
                                                          geometry[3] >= client_place[3]))
        laid_out = (geometry and geometry[2] > 1 and geometry[3] > 1 and
                    (drawn_outside or (holds_client and geometry != client_place)))
        if mapped and (seen or laid_out) and (not seen or seen[-1] != geometry):
            seen.append(geometry)
    return seen
