# SPDX-License-Identifier: MIT
"""The moment GNOME Shell or KWin maps a window, told to the probe: a relay
(tools/map_relay.py) on the session's bus, which writes it to the probe's
FIFO (probe --mapped=FIFO), and a hook in the compositor that calls the
relay. GNOME Shell's hook (through Eval) answers the window manager's map
of a window, which comes with the window's first buffer, and gives the
Shell's own moment of it; KWin's (a script that stays loaded) answers a
window's being added to the workspace, which also waits for its first
buffer, and the relay takes the moment of the call."""

import os
import subprocess

from e2e_suites.posix import gnome_session
from e2e_suites.posix.compositor_session import PYTHON

RELAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools", "map_relay.py")
NAME = "org.asklet.BenchWatch"
PATH = "/" + NAME.replace(".", "/")  # the relay's object, named as the relay names it
GNOME_HOOK = """(() => {
    const {Gio, GLib} = imports.gi;
    global.window_manager.connect('map', () => Gio.DBus.session.call(
        '%(name)s', '%(path)s', '%(name)s', 'Mapped',
        new GLib.Variant('(s)', [String(GLib.get_monotonic_time())]), null,
        Gio.DBusCallFlags.NO_AUTO_START, -1, null, null));
    return 1;
})()"""
KWIN_HOOK = """workspace.clientAdded.connect(function () {
    callDBus("%(name)s", "%(path)s", "%(name)s", "Mapped", "");
});
"""


def start(session):
    """Starts the relay in a GNOME Shell's or a KWin's session and hooks the
    compositor to it; the FIFO's path for the probe's --mapped."""
    fifo = os.path.join(session.runtime, "mapped.fifo")
    relay = session.start([PYTHON, session.share(RELAY, "tools"), NAME, fifo], session.env,
                          stdout=subprocess.PIPE)
    if relay.stdout.readline() != b"ready\n":
        raise RuntimeError("the map relay did not start: " + session.log_text())
    names = {"name": NAME, "path": PATH}
    if isinstance(session, gnome_session.GnomeShell):
        if session.eval(GNOME_HOOK % names) != 1:
            raise RuntimeError("GNOME Shell refused the map hook")
    else:
        session.keep_script("asklet-bench-map", KWIN_HOOK % names)
    return fifo
