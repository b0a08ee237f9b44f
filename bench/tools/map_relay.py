# SPDX-License-Identifier: MIT
"""Tells the probe when a compositor has mapped a window. Owns NAME on the
session bus, with an object of the same path (org.a.B at /org/a/B); the
compositor's own hook (compositor_watch.py) calls its Mapped method with
the moment of the map in microseconds of the monotonic clock, or with ""
where it has no such clock (a KWin script), and the moment of the call is
taken instead.
The moment goes to the FIFO that the probe holds open (--mapped), as
"seconds.nanoseconds"; while no probe holds it, nothing is written.
    map_relay.py NAME FIFO
Prints "ready" once the name is owned. Run with the system's Python, which
has PyGObject."""

import os
import sys
import time

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="%s"><method name="Mapped">
<arg type="s" name="moment_us" direction="in"/></method></interface></node>"""


def tell(fifo, moment_ns):
    try:
        # A FIFO without a reader refuses at once; a missing one is no probe.
        fd = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        return
    try:
        os.write(fd, b"%d.%09d\n" % divmod(moment_ns, 1_000_000_000))
    except OSError:
        pass
    finally:
        os.close(fd)


def main():
    name, fifo = sys.argv[1:3]

    def called(connection, sender, path, interface, method, parameters, invocation):
        now = time.monotonic_ns()
        moment_us = parameters.unpack()[0]
        tell(fifo, int(moment_us) * 1000 if moment_us.isdigit() else now)
        invocation.return_value(None)

    interface = Gio.DBusNodeInfo.new_for_xml(INTERFACE % name).interfaces[0]
    loop = GLib.MainLoop()

    def refused(*_):
        print("map_relay: the session bus refused the name " + name, file=sys.stderr)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, name, Gio.BusNameOwnerFlags.NONE,
                     lambda connection, _: connection.register_object(
                         "/" + name.replace(".", "/"), interface, called, None, None),
                     lambda *_: print("ready", flush=True), refused)
    loop.run()
    sys.exit(1)


if __name__ == "__main__":
    main()
