# SPDX-License-Identifier: MIT
"""Keys and clicks on KWin through its org_kde_kwin_fake_input protocol, which
KWin offers only to a program that a desktop file names with that
interface (X-KDE-Wayland-Interfaces), by the path of its executable. Reads
one command a line from standard input, "key CODE", "press CODE",
"release CODE" (Linux key codes) or "click X Y", and answers each with
"done"; prints "ready" once it may type."""

import struct
import sys

from wayland_pointer import DISPLAY, REGISTRY, Connection

AUTHENTICATE, BUTTON, POINTER_MOTION_ABSOLUTE, KEYBOARD_KEY = 0, 2, 9, 10
BTN_LEFT, RELEASED, PRESSED = 0x110, 0, 1


def fixed(value):
    return struct.pack("<i", int(value * 256))


def main():
    wayland = Connection()
    wayland.send(DISPLAY, 1, struct.pack("<I", REGISTRY))  # wl_display.get_registry
    wayland.round_trip()
    fake = wayland.bind("org_kde_kwin_fake_input", 4)
    wayland.send(fake, AUTHENTICATE, wayland.string("asklet tests") + wayland.string("tests"))
    wayland.round_trip()
    print("ready", flush=True)
    for line in sys.stdin:
        command, *values = line.split()
        if command in ("key", "press"):
            wayland.send(fake, KEYBOARD_KEY, struct.pack("<II", int(values[0]), PRESSED))
        if command in ("key", "release"):
            wayland.send(fake, KEYBOARD_KEY, struct.pack("<II", int(values[0]), RELEASED))
        if command == "click":
            wayland.send(fake, POINTER_MOTION_ABSOLUTE, fixed(float(values[0])) + fixed(float(values[1])))
            for state in (PRESSED, RELEASED):
                wayland.send(fake, BUTTON, struct.pack("<II", BTN_LEFT, state))
        wayland.round_trip()
        print("done", flush=True)


if __name__ == "__main__":
    sys.exit(main())
