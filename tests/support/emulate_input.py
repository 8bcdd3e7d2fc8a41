#!/usr/bin/env python3
"""Moves the pointer, clicks and presses keys on the X display of $DISPLAY through XTEST, the
way a person's mouse and keyboard reach the X server.

    emulate_input.py move X Y       the pointer to X, Y on the screen
    emulate_input.py click BUTTON   press and let go of a pointer button (1 is the left one)
    emulate_input.py key CHORD      a key, or a chord such as "shift+F10"

xdotool does the same with two differences that matter. Given a key's name it picks some place
in the keymap that holds it: where a keymap holds F10 on Alt's level too (xkeyboard-config 2.48)
it pressed Alt+F10, and it reads a one-digit keycode as a digit's name; here each key is pressed
by the keycode that has it unshifted. And Debian's xdotool (3.20160805) moves the pointer with a
warp, which XWayland does not hand on where it passes emulated input to the compositor through
libei (KWin 6.7): the compositor's pointer stayed put and clicks landed where it was. Motion
through XTEST travels with the clicks.
"""

import sys
import time

import Xlib.X
import Xlib.XK
import Xlib.display
import Xlib.ext.xtest

KEY_HOLD = 0.03  # seconds a key or chord is held down

# A chord's short names for the modifiers' keys.
SHORT_NAMES = {"shift": "Shift_L", "alt": "Alt_L", "ctrl": "Control_L", "super": "Super_L"}


def unshifted_keycode(display, name):
    """The keycode whose first level is the key named name."""
    keysym = Xlib.XK.string_to_keysym(SHORT_NAMES.get(name.lower(), name))
    if keysym != Xlib.X.NoSymbol:
        for code, _ in display.keysym_to_keycodes(keysym):
            if display.keycode_to_keysym(code, 0) == keysym:
                return code
    sys.exit(f"emulate_input: no key of the keymap has {name} unshifted")


def key(display, chord):
    codes = [unshifted_keycode(display, name) for name in chord.split("+")]
    for code in codes:
        Xlib.ext.xtest.fake_input(display, Xlib.X.KeyPress, code)
    # The keys are held a moment, as a hand holds them: a window manager that takes the keyboard
    # on a chord (openbox's Alt+Tab, which then waits for Alt to be let go) would otherwise miss
    # the keys let go before its grab.
    display.sync()
    time.sleep(KEY_HOLD)
    for code in reversed(codes):
        Xlib.ext.xtest.fake_input(display, Xlib.X.KeyRelease, code)


def move(display, x, y):
    Xlib.ext.xtest.fake_input(display, Xlib.X.MotionNotify, root=display.screen().root,
                              x=int(x), y=int(y))


def click(display, button):
    Xlib.ext.xtest.fake_input(display, Xlib.X.ButtonPress, int(button))
    Xlib.ext.xtest.fake_input(display, Xlib.X.ButtonRelease, int(button))


def main(argv):
    actions = {"move": (move, 2), "click": (click, 1), "key": (key, 1)}
    if len(argv) < 2 or argv[1] not in actions or len(argv) - 2 != actions[argv[1]][1]:
        sys.exit(__doc__)
    display = Xlib.display.Display()
    try:
        actions[argv[1]][0](display, *argv[2:])
        display.sync()
    finally:
        display.close()


if __name__ == "__main__":
    main(sys.argv)
