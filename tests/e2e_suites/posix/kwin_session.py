# SPDX-License-Identifier: MIT
"""A KWin of its own on Wayland (kwin_wayland --virtual), run as an
unprivileged user (compositor_session.py), with a session bus. KWin's
binary carries a file capability, which a container refuses to run, so the
session runs a copy. The windows are read through a KWin script loaded over
D-Bus, whose print() lands in KWin's log; keys and clicks go through
org_kde_kwin_fake_input (kwin_fake_input.py) and screenshots through
ScreenShot2 (kwin_screenshot.py), both granted by a desktop file of the
session's own. With `xwayland`, KWin starts an Xwayland too, whose display
it hands to the programs it starts: a script among them notes it.

KWin grants these to the program that a desktop file names, by the path of
its executable, and reads the first desktop file it finds for that path. The
system's Python has one of its own (python3.11.desktop, which grants
nothing), and which of the two comes first changes with each build of the
service cache: so the tests' clients run a copy of the interpreter that no
other desktop file names."""

import json
import os
import pathlib
import shutil
import subprocess
import uuid

from e2e_suites.posix import compositor_session, sway_session
from e2e_suites.posix.compositor_session import PYTHON, wait_for

FAKE_INPUT = str(pathlib.Path(__file__).with_name("kwin_fake_input.py"))
SCREENSHOT = str(pathlib.Path(__file__).with_name("kwin_screenshot.py"))
# Linux key codes by xdotool's names.
KEY_CODES = {"Escape": 1, "Tab": 15, "Return": 28, "alt": 56, "space": 57, "ctrl": 29,
             "shift": 42, "Prior": 104, "Next": 109, "y": 21, "n": 49, "o": 24, "c": 46}


class KWin(compositor_session.Session):
    processes_stdin = subprocess.PIPE  # where the fake input reads its commands

    def __init__(self, width=1280, height=1024, xwayland=False):
        super().__init__("asklet-kwin-", "kwin.log")
        home = pathlib.Path(self.runtime, "home")
        applications = pathlib.Path(self.runtime, "data", "applications")
        applications.mkdir(parents=True)
        home.mkdir()
        self.python = self.share(os.path.realpath(PYTHON), "client")
        (applications / "asklet-tests.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Asklet tests\nNoDisplay=true\n"
            f"Exec={self.python}\n"
            "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"
            "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")
        for path in (home, *pathlib.Path(self.runtime, "data").rglob("*"),
                     pathlib.Path(self.runtime, "data")):
            os.chown(path, self.uid, self.gid)
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
                    "XDG_RUNTIME_DIR": self.runtime, "LC_ALL": "C.UTF-8",
                    "XDG_DATA_DIRS": f"{self.runtime}/data:/usr/local/share:/usr/share",
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.runtime}/bus",
                    "QT_QPA_PLATFORM": "offscreen"}
        try:
            self.start(["dbus-daemon", "--session", "--nofork",
                        f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}"], self.env)
            if not wait_for(lambda: os.path.exists(f"{self.runtime}/bus"), 10):
                raise RuntimeError("the session bus did not start")
            # The desktop files as KWin looks them up, in the service cache.
            subprocess.run(self.as_user(["kbuildsycoca5", "--noincremental"]), env=self.env,
                           stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                           timeout=60, check=True)
            kwin = self.share(shutil.which("kwin_wayland"), "kwin")
            self.process = self.start([kwin, "--virtual", "--width", str(width), "--height",
                                       str(height), "--socket", "wayland-kwin",
                                       *(self._xwayland_arguments() if xwayland else ())],
                                      self.env)
            self.env["WAYLAND_DISPLAY"] = "wayland-kwin"
            if not wait_for(lambda: self.process.poll() is not None or
                            self.windows() is not None, 30):
                raise RuntimeError("KWin did not start: " + self.log_text())
            if self.process.poll() is not None:
                raise self.ended("KWin")
            if xwayland:
                self.x_display = wait_for(self._noted_display, 30)
                if not self.x_display:
                    raise RuntimeError("KWin started no Xwayland: " + self.log_text())
            self._start_input()
        except BaseException:
            self.close()
            raise

    def _xwayland_arguments(self):
        """KWin's arguments for an Xwayland, and a program to start once it
        is up, which writes down its DISPLAY."""
        script = os.path.join(self.runtime, "note-display")
        with open(script, "w", encoding="utf-8") as out:
            out.write(f'#!/bin/sh\necho "$DISPLAY" > {self.runtime}/display.new && '
                      f'mv {self.runtime}/display.new {self.runtime}/display\n')
        os.chmod(script, 0o755)
        return ["--xwayland", script]

    def _noted_display(self):
        try:
            return pathlib.Path(self.runtime, "display").read_text().strip()
        except FileNotFoundError:
            return None

    def _start_input(self):
        self.share(sway_session.POINTER)  # the Wayland connection it speaks through
        self.input = self.start([self.python, self.share(FAKE_INPUT)], self.env,
                                stdout=subprocess.PIPE)
        if self.input.stdout.readline() != b"ready\n":
            raise RuntimeError("KWin refused org_kde_kwin_fake_input to the tests' client: "
                               + self.log_text())

    def _gdbus(self, path, method, *arguments):
        return subprocess.run(self.as_user(
            ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", path,
             "--method", method, *arguments]), env=self.env, stdin=subprocess.DEVNULL,
            capture_output=True, timeout=10)

    def script(self, body):
        """Runs a KWin script; what it printed after its token, or None."""
        token = "asklet-" + uuid.uuid4().hex
        log = self.log_path
        start = log.stat().st_size
        path = os.path.join(self.runtime, token + ".js")
        with open(path, "w", encoding="utf-8") as out:
            out.write(f'print("{token} " + JSON.stringify((function () {{ {body} }})()));\n')
        os.chmod(path, 0o644)
        try:
            if not self._run_script_file(path, token):
                return None

            def printed():
                with open(log, "rb") as text:
                    text.seek(start)
                    lines = text.read().decode(errors="replace").splitlines()
                for line in lines:
                    if token + " " in line:
                        return line.split(token + " ", 1)[1]
                return None
            found = wait_for(printed, 5)
            self._gdbus("/Scripting", "org.kde.kwin.Scripting.unloadScript", token)
            return json.loads(found) if found else None
        finally:
            os.unlink(path)

    def _run_script_file(self, path, name):
        loaded = self._gdbus("/Scripting", "org.kde.kwin.Scripting.loadScript", path, name)
        number = loaded.stdout.decode().strip("(,)\n ")
        if loaded.returncode != 0 or not number.lstrip("-").isdigit():
            return False
        self._gdbus(f"/{number}", "org.kde.kwin.Script.run")
        return True

    def keep_script(self, name, body):
        """Runs a KWin script that stays loaded, its handlers connected,
        while the session lasts."""
        path = os.path.join(self.runtime, name + ".js")
        with open(path, "w", encoding="utf-8") as out:
            out.write(body)
        os.chmod(path, 0o644)
        if not self._run_script_file(path, name):
            raise RuntimeError(f"KWin refused the script {name}: " + self.log_text())

    def windows(self):
        return self.script(
            # server_frame: the rows of the title bar that KWin draws itself
            # around the client's buffer (which, drawn by GTK, has a shadow).
            "return workspace.clientList().map(function (c) { var g = c.frameGeometry;"
            " return {id: c.internalId.toString(), name: c.caption, focused: c.active,"
            " pid: c.pid, x: g.x, y: g.y, width: g.width, height: g.height, x11: !!c.windowId,"
            " server_frame: Math.max(0, g.height - c.bufferGeometry.height)}; });")

    @staticmethod
    def is_x_window(window):
        return window["x11"]

    def _with_window(self, window_id, action):
        self.script("workspace.clientList().forEach(function (c) {"
                    f" if (c.internalId.toString() == '{window_id}') {{ {action} }} }}); return 1;")

    def focus(self, window_id):
        self._with_window(window_id, "workspace.activeClient = c;")

    def close_window(self, window_id):
        self._with_window(window_id, "c.closeWindow();")

    def _input(self, line):
        self.input.stdin.write(line.encode() + b"\n")
        self.input.stdin.flush()
        if self.input.stdout.readline() != b"done\n":
            raise RuntimeError("the fake input ended: " + self.log_text())

    def type_keys(self, key):
        self.key_down(key)
        self.key_up(key)

    def key_down(self, key):
        """Presses the keys of an xdotool key name ("alt+n") and holds them."""
        for part in key.split("+"):
            self._input(f"press {KEY_CODES[part]}")

    def key_up(self, key):
        for part in reversed(key.split("+")):
            self._input(f"release {KEY_CODES[part]}")

    def click(self, x, y):
        self._input(f"click {x} {y}")

    def screenshot(self, window):
        """PNG bytes of the window with its frame."""
        taken = subprocess.run(self.as_user([self.python, self.share(SCREENSHOT), window["id"]]),
                               env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=30)
        if taken.returncode != 0:
            raise RuntimeError("no screenshot: " + taken.stderr.decode(errors="replace"))
        return taken.stdout
