# SPDX-License-Identifier: MIT
"""A headless GNOME Shell on Wayland of its own, run as an unprivileged user
(compositor_session.py): a private permissive system bus (the Shell
asks it for logind and more, and ends without one), a session bus, and a
session mode that enables one test-only extension, which turns on the
Shell's unsafe mode so that its Eval method answers. The tests read the
windows, type keys through a Clutter virtual keyboard and click through a
virtual pointer, all made in Eval."""

import ast
import json
import os
import pathlib
import subprocess

from e2e_suites.posix import compositor_session
from e2e_suites.posix.compositor_session import wait_for

EXTENSION = "asklet-tests@asklet"
SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/> <allow own="*"/>
    <allow send_type="method_call"/> <allow send_type="signal"/>
    <allow send_type="method_return"/> <allow send_type="error"/>
    <allow receive_type="method_call"/> <allow receive_type="signal"/>
    <allow receive_type="method_return"/> <allow receive_type="error"/>
  </policy>
</busconfig>
"""
# Keys by xdotool's names, as Clutter names their key values.
KEYVALS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "Return": "Return",
           "Escape": "Escape", "space": "space", "Tab": "Tab", "Next": "Page_Down",
           "Prior": "Page_Up"}


class GnomeShell(compositor_session.Session):
    def __init__(self, width=1280, height=1024):
        super().__init__("asklet-gnome-", "gnome-shell.log")
        self.height = height
        home = pathlib.Path(self.runtime, "home")
        data = pathlib.Path(self.runtime, "data")
        extension = data / "gnome-shell" / "extensions" / EXTENSION
        extension.mkdir(parents=True)
        (extension / "metadata.json").write_text(json.dumps({
            "uuid": EXTENSION, "name": "Asklet tests", "shell-version": ["43", "44"],
            "description": "Turns on the unsafe mode for the tests' Eval calls."}))
        (extension / "extension.js").write_text(
            "function init() {\n"
            "    return {enable() { global.context.unsafe_mode = true; }, disable() {}};\n"
            "}\n")
        modes = data / "gnome-shell" / "modes"
        modes.mkdir(parents=True)
        (modes / "asklet-tests.json").write_text(json.dumps({
            "parentMode": "user", "enabledExtensions": [EXTENSION],
            # No overview: the Shell would start in it, which hides the windows.
            "hasOverview": False}))
        home.mkdir()
        system_bus = os.path.join(self.runtime, "system_bus")
        config = os.path.join(self.runtime, "system.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(SYSTEM_BUS_CONFIG.format(path=system_bus))
        for path in (home, data, *data.rglob("*")):
            os.chown(path, self.uid, self.gid)
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
                    "XDG_RUNTIME_DIR": self.runtime, "LC_ALL": "C.UTF-8",
                    "XDG_DATA_DIRS": f"{data}:/usr/local/share:/usr/share",
                    "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={system_bus}",
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.runtime}/bus",
                    "GSETTINGS_BACKEND": "memory"}
        try:
            self.start(["dbus-daemon", f"--config-file={config}", "--nofork"], self.env)
            self.start(["dbus-daemon", "--session", "--nofork",
                        f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}"], self.env)
            if not wait_for(lambda: os.path.exists(system_bus) and
                            os.path.exists(f"{self.runtime}/bus"), 10):
                raise RuntimeError("the buses did not start: " + self.log_text())
            self.process = self.start(
                ["gnome-shell", "--headless", "--wayland", "--no-x11", "--mode=asklet-tests",
                 "--virtual-monitor", f"{width}x{height}"], self.env)
            if not wait_for(lambda: self.process.poll() is not None or self.eval("1") == 1, 60):
                raise RuntimeError("GNOME Shell did not start: " + self.log_text())
            if self.process.poll() is not None:
                raise self.ended("GNOME Shell")
            if not wait_for(lambda: self.eval(
                    "imports.ui.main.layoutManager._startingUp") is False, 20):
                raise RuntimeError("GNOME Shell did not finish starting: " + self.log_text())
            # The Shell's notice of its unsafe mode stays on screen while
            # nobody types, over the windows.
            self.eval("imports.ui.main.messageTray.getSources().forEach(s => s.destroy())")
            self.env["WAYLAND_DISPLAY"] = "wayland-0"
            # A new virtual device loses what it is given at first.
            self.type_keys("Shift_L")
            self.click(0, self.height - 1)
        except BaseException:
            self.close()
            raise

    def eval(self, script):
        """What the script gives in the Shell, read as JSON; None when Eval
        refuses or fails."""
        done = subprocess.run(self.as_user(
            ["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
             "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script]),
            env=self.env, stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        out = done.stdout.decode().strip()
        if not out.startswith("(true, "):
            return None
        # gdbus prints the result as a GVariant string in single quotes.
        value = ast.literal_eval(out[len("(true, "):-1])
        return json.loads(value) if value else None

    def windows(self):
        return self.eval(
            "global.get_window_actors().map(a => a.meta_window).map(w => {"
            " const r = w.get_frame_rect(); return {id: w.get_id(), name: w.get_title(),"
            " focused: w.has_focus(), pid: w.get_pid(), x: r.x, y: r.y, width: r.width,"
            " height: r.height, deletable: w.can_close(), app_id: w.get_gtk_application_id()"
            " || w.get_wm_class()}; })") or []

    def _window(self, id, action):
        self.eval(f"global.get_window_actors().map(a => a.meta_window)"
                  f".filter(w => w.get_id() == {id}).forEach(w => w.{action});")

    def focus(self, window_id):
        self._window(window_id, "activate(global.get_current_time())")

    def close_window(self, window_id):
        self._window(window_id, "delete(global.get_current_time())")

    def type_keys(self, key):
        """Types an xdotool key name ("Return", "alt+n") on the Shell's own
        virtual keyboard, made once and kept."""
        self._notify(key, ("PRESSED", "RELEASED"))

    def key_down(self, key):
        """Presses the keys of an xdotool key name and holds them."""
        self._notify(key, ("PRESSED",))

    def key_up(self, key):
        self._notify(key, ("RELEASED",))

    def _notify(self, key, states):
        names = [KEYVALS.get(part, part) for part in key.split("+")]
        notes = "".join(f"k.notify_keyval(t(), C.KEY_{n}, C.KeyState.{state});"
                        for state in states
                        for n in (names if state == "PRESSED" else reversed(names)))
        self.eval("(() => { const C = imports.gi.Clutter; const t = () => "
                  "imports.gi.GLib.get_monotonic_time(); if (!global.askletKeys) "
                  "global.askletKeys = C.get_default_backend().get_default_seat()"
                  ".create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE); "
                  f"const k = global.askletKeys; {notes} return 1; }})()")

    def click(self, x, y):
        self.eval("(() => { const C = imports.gi.Clutter; const t = () => "
                  "imports.gi.GLib.get_monotonic_time(); if (!global.askletPointer) "
                  "global.askletPointer = C.get_default_backend().get_default_seat()"
                  ".create_virtual_device(C.InputDeviceType.POINTER_DEVICE); "
                  f"const p = global.askletPointer; p.notify_absolute_motion(t(), {x}, {y}); "
                  "p.notify_button(t(), C.BUTTON_PRIMARY, C.ButtonState.PRESSED); "
                  "p.notify_button(t(), C.BUTTON_PRIMARY, C.ButtonState.RELEASED); return 1; })()")

    def screenshot(self, window):
        """PNG bytes of the window, its shadow included and nothing of the
        Shell over it, through the Shell's own screenshot service, which
        takes the focused window."""
        if not window["focused"]:
            self.focus(window["id"])
        path = os.path.join(self.runtime, "shot.png")
        subprocess.run(self.as_user(
            ["gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot",
             "--object-path", "/org/gnome/Shell/Screenshot", "--method",
             "org.gnome.Shell.Screenshot.ScreenshotWindow", "true", "false", "false", path]),
            env=self.env, capture_output=True, timeout=20, check=True)
        data = pathlib.Path(path).read_bytes()
        os.unlink(path)
        return data
