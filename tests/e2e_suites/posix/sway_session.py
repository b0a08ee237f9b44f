"""A headless sway of its own, with no X display, for the Wayland tests and the
bench. sway refuses to run as root, so under root the compositor and every
client of it run as an unprivileged user (made when it is missing), through
setpriv; otherwise as the user who runs the tests.

The seat gets its input devices before any client starts: a virtual keyboard
(wtype, held for the session) and a virtual pointer. A client binds a seat's
keyboard only once the seat says it has one, so a keyboard that appears with
the key it types (a lone `wtype -k Return`) reaches the client after the key
was pressed: the client sees only its release."""

import glob
import json
import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

USER = "asklet-tests"
POINTER = str(pathlib.Path(__file__).with_name("wayland_pointer.py"))
# The system's Python, which any user may run (sys.executable may lie in a
# home folder of its own).
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
# The key that wtype's keymap gets last, typed after the wanted ones. GTK 3
# finds a keyval's keys for its key bindings below the keymap's highest key
# code only, and wtype's keymap holds just the keys it types: without it, the
# last key typed would never trigger a binding (Return, Esc, Alt+N).
KEYMAP_END = ("-p", "F35")  # released only: nothing is pressed


def unprivileged_user():
    """The user's (uid, gid): the one running, unless that is root."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        entry = pwd.getpwnam(USER)  # made here, or by a run beside this one
    return entry.pw_uid, entry.pw_gid


def wait_for(condition, timeout):
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > deadline:
            return None
        time.sleep(0.02)
    return value


class Sway:
    """The compositor on one headless output of `width`×`height`."""

    def __init__(self, width=1024, height=768):
        self.uid, self.gid = unprivileged_user()
        self.runtime = tempfile.mkdtemp(prefix="asklet-sway-")
        os.chown(self.runtime, self.uid, self.gid)
        config = os.path.join(self.runtime, "config")
        with open(config, "w", encoding="utf-8") as out:
            out.write(f"xwayland disable\noutput HEADLESS-1 resolution {width}x{height}\n")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR":
                    self.runtime, "LC_ALL": "C.UTF-8"}
        self.log = open(os.path.join(self.runtime, "sway.log"), "wb")
        self.processes = []
        self.process = self.start(["sway", "-c", config], dict(
            self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"))
        try:
            sockets = wait_for(lambda: self._socket("wayland-?") and self._socket("sway-ipc.*.sock"),
                               20)
            if not sockets or self.process.poll() is not None:
                raise RuntimeError("sway did not start: " + self.log_text())
            self.env["WAYLAND_DISPLAY"] = os.path.basename(self._socket("wayland-?"))
            self.env["SWAYSOCK"] = self._socket("sway-ipc.*.sock")
            self.start(["wtype", "-s", "86400000"], self.env)
            pointer = self.start([PYTHON, self.share(POINTER)], self.env, stdout=subprocess.PIPE)
            if pointer.stdout.readline() != b"ready\n":
                raise RuntimeError("no virtual pointer: " + self.log_text())
            if not wait_for(lambda: self.capabilities() >= {"keyboard", "pointer"}, 10):
                raise RuntimeError("the seat has no keyboard and pointer")
        except BaseException:
            self.close()
            raise

    def share(self, path, folder="shared"):
        """A copy of the file at `path` in `folder` of the session's own,
        where the session's user may read and run it: the checkout may lie
        where only root can read (below /root, or a folder made by mktemp).
        The copy's path."""
        target = pathlib.Path(self.runtime, folder)
        target.mkdir(exist_ok=True)
        return shutil.copy(path, target)

    def _socket(self, pattern):
        found = glob.glob(os.path.join(self.runtime, pattern))
        return found[0] if found else None

    def log_text(self):
        return pathlib.Path(self.runtime, "sway.log").read_text(errors="replace")[-2000:]

    def as_user(self, argv):
        """The command line that runs argv as the session's user."""
        if os.geteuid() != 0:
            return list(argv)
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups",
                *argv]

    def start(self, argv, env, stdout=None, stderr=None):
        process = subprocess.Popen(self.as_user(argv), env=env, stdin=subprocess.DEVNULL,
                                   stdout=stdout or self.log, stderr=stderr or self.log,
                                   start_new_session=True)
        self.processes.append(process)
        return process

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

    def type_keys(self, *wtype_arguments):
        """Keys through a virtual keyboard of their own, e.g. ("-k", "Return")."""
        self.run("wtype", *wtype_arguments, *KEYMAP_END)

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

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=10)
        for process in self.processes:
            if process.stdout:
                process.stdout.close()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
