# SPDX-License-Identifier: MIT
"""A headless sway of its own, with no X display (or, when asked, with an
Xwayland), for the Wayland tests and the bench, run as an unprivileged user
under root (compositor_session.py).

The seat gets its input devices before any client starts: a virtual keyboard
(wtype, held for the session) and a virtual pointer. A client binds a seat's
keyboard only once the seat says it has one, so a keyboard that appears with
the key it types (a lone `wtype -k Return`) reaches the client after the key
was pressed: the client sees only its release."""

import glob
import json
import os
import pathlib
import subprocess

from e2e_suites.posix import compositor_session
from e2e_suites.posix.compositor_session import PYTHON, wait_for

POINTER = str(pathlib.Path(__file__).with_name("wayland_pointer.py"))
# The key that wtype's keymap gets last, typed after the wanted ones. GTK 3
# finds a keyval's keys for its key bindings below the keymap's highest key
# code only, and wtype's keymap holds just the keys it types: without it, the
# last key typed would never trigger a binding (Return, Esc, Alt+N).
KEYMAP_END = ("-p", "F35")  # released only: nothing is pressed


class Sway(compositor_session.Session):
    """The compositor on one headless output of `width`×`height`."""

    def __init__(self, width=1024, height=768, xwayland=False):
        super().__init__("asklet-sway-", "sway.log")
        config = os.path.join(self.runtime, "config")
        noted = os.path.join(self.runtime, "display")
        with open(config, "w", encoding="utf-8") as out:
            out.write(f"output HEADLESS-1 resolution {width}x{height}\n")
            # Its programs get the Xwayland's DISPLAY: one of them notes it.
            out.write(f"xwayland force\nexec echo $DISPLAY > {noted}.new && "
                      f"mv {noted}.new {noted}\n" if xwayland else "xwayland disable\n")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR":
                    self.runtime, "LC_ALL": "C.UTF-8"}
        self.process = self.start(["sway", "-c", config], dict(
            self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"))
        try:
            sockets = wait_for(lambda: self._socket("wayland-?") and self._socket("sway-ipc.*.sock"),
                               20)
            if not sockets or self.process.poll() is not None:
                raise RuntimeError("sway did not start: " + self.log_text())
            self.env["WAYLAND_DISPLAY"] = os.path.basename(self._socket("wayland-?"))
            self.env["SWAYSOCK"] = self._socket("sway-ipc.*.sock")
            if xwayland:
                self.x_display = wait_for(lambda: os.path.exists(noted) and
                                          pathlib.Path(noted).read_text().strip(), 20)
                if not self.x_display:
                    raise RuntimeError("sway started no Xwayland: " + self.log_text())
            self.start(["wtype", "-s", "86400000"], self.env)
            pointer = self.start([PYTHON, self.share(POINTER)], self.env, stdout=subprocess.PIPE)
            if pointer.stdout.readline() != b"ready\n":
                raise RuntimeError("no virtual pointer: " + self.log_text())
            if not wait_for(lambda: self.capabilities() >= {"keyboard", "pointer"}, 10):
                raise RuntimeError("the seat has no keyboard and pointer")
        except BaseException:
            self.close()
            raise

    def _socket(self, pattern):
        found = glob.glob(os.path.join(self.runtime, pattern))
        return found[0] if found else None

    def run(self, *argv, timeout=10):
        """Runs a client of the compositor to its end; its standard output."""
        done = subprocess.run(self.as_user(argv), env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout

    def swaymsg(self, *arguments):
        return json.loads(self.run("swaymsg", "-r", *arguments))

    def capabilities(self):
        seats = self.swaymsg("-t", "get_seats")
        return {device["type"] for seat in seats for device in seat["devices"]}

    def windows(self):
        """Every window of the tree: name (its title), app_id, focused, rect."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree"))
        return found

    @staticmethod
    def is_x_window(window):
        return window["shell"] == "xwayland"

    def type_keys(self, key):
        """Types an xdotool key name ("Return", "alt+n") through a virtual
        keyboard of its own."""
        *modifiers, name = key.split("+")
        self.run("wtype", *(w for m in modifiers for w in ("-M", m)), "-k", name,
                 *(w for m in modifiers for w in ("-m", m)), *KEYMAP_END)

    def focus(self, window_id):
        self.swaymsg(f"[con_id={window_id}]", "focus")

    def close_window(self, window_id):
        """Asks the window to close, as a title bar's button or a key of
        sway's own does."""
        self.swaymsg(f"[con_id={window_id}]", "kill")

    def click(self, x, y):
        for command in (("cursor", "set", str(x), str(y)), ("cursor", "press", "button1"),
                        ("cursor", "release", "button1")):
            self.swaymsg("seat", "seat0", *command)

    def screenshot(self, window=None):
        """PNG bytes of the output, or of one window of the tree with sway's
        title bar above it; the cursor is moved out of the way first."""
        self.swaymsg("seat", "seat0", "cursor", "set", "0", "0")
        region = []
        if window:
            rect, title = window["rect"], window["deco_rect"]
            top = min(rect["y"], title["y"]) if title["height"] else rect["y"]
            region = ["-g", "%d,%d %dx%d" % (rect["x"], top, rect["width"],
                                              rect["y"] + rect["height"] - top)]
        return self.run("grim", *region, "-", timeout=20)
