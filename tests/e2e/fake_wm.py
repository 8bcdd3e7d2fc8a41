#!/usr/bin/python3
"""A small reparenting EWMH window manager whose answer to _NET_REQUEST_FRAME_EXTENTS is chosen.

Real window managers differ in how they answer a program that asks, before its window first
appears, which frame they will draw: at once and truly, with an empty frame (mutter 48), late,
never, or not at all because they do not offer the request (kwin). This one draws the same frame
whatever it answered, and answers as told:

  right        the true extents, at once
  wrong        other extents than it draws, at once: the frame changes once the window is up
  empty        0,0,0,0 at once; the true extents once the window is framed
  late         the true extents, LATE seconds after the request
  never        nothing; the extents appear when a window is framed
  unsupported  the request is not in _NET_SUPPORTED, and is ignored

Otherwise it does what a reparenting window manager does: on a MapRequest it puts the window in
a frame placed by the window's gravity (north-west unless WM_NORMAL_HINTS says otherwise), sets
_NET_FRAME_EXTENTS and WM_STATE and maps both, or leaves both unmapped when the window asks to
start iconified. Configure requests are applied to frame and window, followed by a synthetic
ConfigureNotify (ICCCM 4.1.5). A window that unmaps itself goes back to the root, where its
gravity would put its frame again; a destroyed one takes its frame along.

Each window it frames is logged on standard output as "framed CLIENT in FRAME normal|iconic", and
"released CLIENT" when its frame is gone, for a test to follow.

Usage: fake_wm.py right|wrong|empty|late|never|unsupported
(python3-xlib, so the system's interpreter)
"""

import select
import sys
import time

from Xlib import X, Xatom, Xutil, display, error
from Xlib.protocol import event

EXTENTS = (4, 4, 30, 4)  # left, right, top, bottom: the frame it draws around every window
WRONG = (1, 1, 20, 5)  # the frame it says it will draw when answering wrongly
LATE = 0.3  # seconds; within the program's wait for the answer
ANSWERS = ("right", "wrong", "empty", "late", "never", "unsupported")

# Where the frame goes relative to the place the window asked for (ICCCM 4.1.2.3): the reference
# point of each gravity as fractions of the frame's added width and height; static gravity keeps
# the window itself where it asked to be.
GRAVITY = {X.NorthWestGravity: (0, 0), X.NorthGravity: (1, 0), X.NorthEastGravity: (2, 0),
           X.WestGravity: (0, 1), X.CenterGravity: (1, 1), X.EastGravity: (2, 1),
           X.SouthWestGravity: (0, 2), X.SouthGravity: (1, 2), X.SouthEastGravity: (2, 2)}


def frame_offset(gravity):
    """The frame's corner minus the place the window asked for."""
    left, right, top, bottom = EXTENTS
    if gravity == X.StaticGravity:
        return -left, -top
    column, row = GRAVITY.get(gravity, (0, 0))
    return -column * (left + right) // 2, -row * (top + bottom) // 2


def gravity_of(client):
    """The gravity the window asks to be placed by; it may change it with each move."""
    hints = client.get_wm_normal_hints()
    return hints.win_gravity if hints and hints.flags & Xutil.PWinGravity else X.NorthWestGravity


class WindowManager:
    def __init__(self, answer):
        self.answer = answer
        self.display = display.Display()
        self.root = self.display.screen().root
        self.atom = lambda name: self.display.intern_atom(name)
        self.frames = {}  # client id: (client, frame)
        self.timers = []  # (when, what)

    def take_screen(self):
        taken = error.CatchError(error.BadAccess)
        self.root.change_attributes(event_mask=X.SubstructureRedirectMask |
                                    X.SubstructureNotifyMask, onerror=taken)
        self.display.sync()
        if taken.get_error():
            raise SystemExit("fake_wm: another window manager manages the screen")
        # From here on, a window gone before its request is served is no fault of ours.
        self.display.set_error_handler(lambda err, request: None)
        supported = ["_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_FRAME_EXTENTS",
                     "_NET_WM_NAME"]
        if self.answer != "unsupported":
            supported.append("_NET_REQUEST_FRAME_EXTENTS")
        self.root.change_property(self.atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                                  [self.atom(name) for name in supported])
        check = self.root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
        check.change_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"), 8,
                              b"fake_wm " + self.answer.encode())
        # Said last: a program that sees it finds everything else in place.
        for window in (check, self.root):
            window.change_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32,
                                   [check.id])
        self.display.flush()

    def run(self):
        while True:
            now = time.monotonic()
            for due in [t for t in self.timers if t[0] <= now]:
                self.timers.remove(due)
                due[1]()
            self.display.flush()
            if not self.display.pending_events():
                wait = min((t[0] for t in self.timers), default=now + 1) - now
                select.select([self.display], [], [], max(wait, 0))
            while self.display.pending_events():
                self.handle(self.display.next_event())

    def handle(self, ev):
        handlers = {X.MapRequest: self.map_request, X.ConfigureRequest: self.configure_request,
                    X.UnmapNotify: self.unmap_notify, X.DestroyNotify: self.destroy_notify,
                    X.ClientMessage: self.client_message}
        try:
            if ev.type in handlers:
                handlers[ev.type](ev)
        except error.XError:
            pass  # the window went away before it was served; its DestroyNotify follows

    def set_extents(self, window, extents):
        window.change_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32, list(extents))

    def client_message(self, ev):
        if ev.client_type != self.atom("_NET_REQUEST_FRAME_EXTENTS"):
            return
        if self.answer == "right":
            self.set_extents(ev.window, EXTENTS)
        elif self.answer == "wrong":
            self.set_extents(ev.window, WRONG)
        elif self.answer == "empty":
            self.set_extents(ev.window, (0, 0, 0, 0))
        elif self.answer == "late":
            self.timers.append((time.monotonic() + LATE,
                                lambda: self.set_extents(ev.window, EXTENTS)))

    def map_request(self, ev):
        client = ev.window
        hints = client.get_wm_hints()
        iconic = bool(hints and hints.flags & Xutil.StateHint and
                      hints.initial_state == Xutil.IconicState)
        frame = self.frames[client.id][1] if client.id in self.frames else \
            self.frame(client, iconic)
        state = Xutil.IconicState if iconic else Xutil.NormalState
        client.change_property(self.atom("WM_STATE"), self.atom("WM_STATE"), 32, [state, 0])
        if not iconic:
            client.map()
            frame.map()

    def frame(self, client, iconic):
        """Puts client into a new frame where its gravity says; returns the frame."""
        geometry = client.get_geometry()
        left, right, top, bottom = EXTENTS
        dx, dy = frame_offset(gravity_of(client))
        frame = self.root.create_window(
            geometry.x + dx, geometry.y + dy, geometry.width + left + right,
            geometry.height + top + bottom, 0, X.CopyFromParent, background_pixel=0x6a8caf,
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        client.change_save_set(X.SetModeInsert)
        client.configure(border_width=0)
        client.reparent(frame, left, top)
        self.frames[client.id] = (client, frame)
        print(f"framed {client.id:#x} in {frame.id:#x} {'iconic' if iconic else 'normal'}",
              flush=True)
        self.set_extents(client, EXTENTS)
        self.tell_place(client, frame)
        return frame

    def tell_place(self, client, frame):
        """The synthetic ConfigureNotify that tells a framed window its place on the root."""
        at, size = frame.get_geometry(), client.get_geometry()
        left, _, top, _ = EXTENTS
        client.send_event(event.ConfigureNotify(
            event=client, window=client, x=at.x + left, y=at.y + top, width=size.width,
            height=size.height, border_width=0, above_sibling=X.NONE, override=False),
            event_mask=X.StructureNotifyMask)

    def configure_request(self, ev):
        fields = {"x": X.CWX, "y": X.CWY, "width": X.CWWidth, "height": X.CWHeight,
                  "border_width": X.CWBorderWidth, "stack_mode": X.CWStackMode}
        asked = {name: getattr(ev, name) for name, bit in fields.items() if ev.value_mask & bit}
        if ev.window.id not in self.frames:
            ev.window.configure(**asked)
            return
        client, frame = self.frames[ev.window.id]
        at, size = frame.get_geometry(), client.get_geometry()
        dx, dy = frame_offset(gravity_of(client))
        left, right, top, bottom = EXTENTS
        x, y = asked.get("x", at.x - dx), asked.get("y", at.y - dy)
        width, height = asked.get("width", size.width), asked.get("height", size.height)
        frame.configure(x=x + dx, y=y + dy, width=width + left + right,
                        height=height + top + bottom,
                        **{k: v for k, v in asked.items() if k == "stack_mode"})
        client.configure(width=width, height=height)
        self.tell_place(client, frame)

    def unmap_notify(self, ev):
        # The frame hears of its client's unmapping; the root's copy of it is the same news.
        if ev.window.id in self.frames and ev.event.id != self.root.id:
            self.release(ev.window.id, back_to_root=True)

    def destroy_notify(self, ev):
        if ev.window.id in self.frames:
            self.release(ev.window.id, back_to_root=False)

    def release(self, client_id, back_to_root):
        client, frame = self.frames.pop(client_id)
        if back_to_root:
            try:
                at = frame.get_geometry()
                dx, dy = frame_offset(gravity_of(client))
                client.reparent(self.root, at.x - dx, at.y - dy)
                client.change_property(self.atom("WM_STATE"), self.atom("WM_STATE"), 32,
                                       [Xutil.WithdrawnState, 0])
                client.change_save_set(X.SetModeDelete)
            except error.XError:
                pass
        frame.destroy()
        print(f"released {client_id:#x}", flush=True)


def main(argv):
    if len(argv) != 2 or argv[1] not in ANSWERS:
        print(f"usage: {argv[0]} {'|'.join(ANSWERS)}", file=sys.stderr)
        return 2
    manager = WindowManager(argv[1])
    manager.take_screen()
    manager.run()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
