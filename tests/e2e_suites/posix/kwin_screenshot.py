# SPDX-License-Identifier: MIT
"""One window of KWin as PNG bytes on standard output, through KWin's
ScreenShot2 D-Bus interface, which KWin serves only to a program that a
desktop file names with it (X-KDE-DBUS-Restricted-Interfaces).
    kwin_screenshot.py WINDOW-ID
Run with the system's Python, which has PyGObject."""

import os
import subprocess
import sys
import threading

from gi.repository import Gio, GLib


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new_from_array([write_end])
    data = []
    reader = threading.Thread(target=lambda: data.append(os.fdopen(read_end, "rb").read()),
                              daemon=True)
    reader.start()
    options = {"include-decoration": GLib.Variant("b", True)}
    result, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureWindow", GLib.Variant("(sa{sv}h)", (sys.argv[1], options, 0)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
    os.close(write_end)  # KWin holds its own copy until it has written all
    reader.join(10)
    meta = result.unpack()[0]
    width, height, stride = meta["width"], meta["height"], meta["stride"]
    raw = data[0]
    # QImage's 32-bit formats lie in memory as B, G, R, A.
    rgba = bytearray()
    for y in range(height):
        row = raw[y * stride:y * stride + width * 4]
        for x in range(0, len(row), 4):
            b, g, r, a = row[x:x + 4]
            rgba += bytes((r, g, b, a))
    pam = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL 255\n"
           "TUPLTYPE RGB_ALPHA\nENDHDR\n").encode() + bytes(rgba)
    sys.stdout.buffer.write(subprocess.run(["convert", "pam:-", "png:-"], input=pam,
                                           stdout=subprocess.PIPE, check=True).stdout)


if __name__ == "__main__":
    main()
