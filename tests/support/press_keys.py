#!/usr/bin/env python3
"""Presses chords such as "shift+F10" on the X display of $DISPLAY, one after the other, through
XTEST: each key by the keycode that has its name unshifted, let go in reverse.

    press_keys.py CHORD...

xdotool, given a name, picks some place in the keymap that holds it: where a keymap holds F10 on
Alt's level too (xkeyboard-config 2.48) it pressed Alt+F10, and it reads a one-digit keycode as
a digit's name.
"""

import sys

import Xlib.X
import Xlib.XK
import Xlib.display
import Xlib.ext.xtest

# A chord's short names for the modifiers' keys.
SHORT_NAMES = {"shift": "Shift_L", "alt": "Alt_L", "ctrl": "Control_L", "super": "Super_L"}


def unshifted_keycode(display, name):
    """The keycode whose first level is the key named name."""
    keysym = Xlib.XK.string_to_keysym(SHORT_NAMES.get(name.lower(), name))
    if keysym != Xlib.X.NoSymbol:
        for code, _ in display.keysym_to_keycodes(keysym):
            if display.keycode_to_keysym(code, 0) == keysym:
                return code
    sys.exit(f"press_keys: no key of the keymap has {name} unshifted")


def press(display, chord):
    codes = [unshifted_keycode(display, name) for name in chord.split("+")]
    for code in codes:
        Xlib.ext.xtest.fake_input(display, Xlib.X.KeyPress, code)
    for code in reversed(codes):
        Xlib.ext.xtest.fake_input(display, Xlib.X.KeyRelease, code)
    display.sync()


def main(chords):
    display = Xlib.display.Display()
    try:
        for chord in chords:
            press(display, chord)
    finally:
        display.close()


if __name__ == "__main__":
    main(sys.argv[1:])
