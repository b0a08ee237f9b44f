"""Shared fixture of the end-to-end tests: a program of its own for each case
(a link to asklet with its parameter file beside it), a recorder for started
programs, XDG handlers for folders and text files, and bounded waits."""

import os
import pathlib
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

ASKLET = os.environ["ASKLET"]
RECORDER = str(pathlib.Path(__file__).with_name("record-args"))
JAPANESE_DEFAULT_TEXT = "よろしいですか？"


def wait_for(condition, timeout=10.0, interval=0.05):
    """The first true value of condition(), or None after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Case(unittest.TestCase):
    """Each test gets a folder with the program `ask` in it (a link to
    asklet), and an environment in which started programs are recorded."""

    program_name = "ask"

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="asklet-e2e-"))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.program = self.dir / self.program_name
        self.program.symlink_to(ASKLET)
        self.record = self.dir / "record"
        self.env = self._environment()

    def _environment(self):
        data, config = self.dir / "xdg-data", self.dir / "xdg-config"
        (data / "applications").mkdir(parents=True)
        config.mkdir()
        for name, mime in (("folder", "inode/directory"), ("text", "text/plain")):
            (data / "applications" / f"asklet-test-{name}.desktop").write_text(
                "[Desktop Entry]\nType=Application\nName=Asklet test handler\n"
                f"Exec={RECORDER} {name} %f\nMimeType={mime};\n")
        (config / "mimeapps.list").write_text(
            "[Default Applications]\n"
            "inode/directory=asklet-test-folder.desktop\n"
            "text/plain=asklet-test-text.desktop\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update({
            "LC_ALL": "C.UTF-8",
            "ASKLET_RECORD": str(self.record),
            "XDG_DATA_HOME": str(data),
            "XDG_CONFIG_HOME": str(config),
            "GIO_USE_VFS": "local",
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "NO_AT_BRIDGE": "1",
            "TSAN_OPTIONS": "halt_on_error=1 " + os.environ.get("TSAN_OPTIONS", ""),
        })
        return env

    def write_parameters(self, *lines):
        (self.dir / f"{self.program_name}Param.txt").write_text(
            "".join(line + "\n" for line in lines), encoding="utf-8")

    def recorded(self, timeout=10.0):
        """The arguments of the started program, or None if none started;
        bytes that are not UTF-8 come as Python keeps them in file names."""
        if not wait_for(self.record.exists, timeout):
            return None
        return self.record.read_bytes().decode("utf-8", "surrogateescape").split("\0")[:-1]

    def assert_recorded(self, expected):
        self.assertEqual(self.recorded(), expected)

    def assert_nothing_started(self):
        # Whatever was to start has had the time that a start takes.
        time.sleep(0.5)
        self.assertFalse(self.record.exists(), "a command was started")

    def command1_recording(self, *parameters):
        """The option -command1= that starts the recorder with these parameters."""
        return "-command1=" + RECORDER + "|" + " ".join(parameters)

    def assert_no_sanitizer_report(self, stderr_text):
        self.assertNotIn("Sanitizer", stderr_text)
        self.assertNotIn("runtime error", stderr_text)


RECORDER_FOLDER = str(pathlib.Path(RECORDER).parent)


class Terminal:
    """A tmux pane that runs the program once, with the terminal's settings
    taken before and after, then stays open to be looked at."""

    def __init__(self, case, *arguments, invoke=None, runner=()):
        """`runner` words come before the program: a wrapper that runs it."""
        self.case = case
        self.socket = str(case.dir / "tmux.sock")
        self.program = invoke or str(case.program)
        program = " ".join(shlex.quote(w) for w in (*runner, self.program))
        words = " ".join(shlex.quote(a) for a in arguments)
        script = case.dir / "session.sh"
        script.write_text(
            f"cd {shlex.quote(str(case.dir))}\n"
            "trap : INT\n"  # the shell outlives a Ctrl-C that ends the program
            f"export PATH={shlex.quote(str(case.dir) + ':' + RECORDER_FOLDER)}:\"$PATH\"\n"
            "stty -g > mode-before\n"
            f"{program} {words} 2> stderr\n"
            "echo $? > exit-code\n"
            "stty -g > mode-after\n"
            "exec sleep 600\n", encoding="utf-8", errors="surrogateescape")
        self._tmux("new-session", "-d", "-x", "120", "-y", "40", "sh", str(script))
        case.addCleanup(self._tmux, "kill-server")

    def _tmux(self, *arguments):
        subprocess.run(["tmux", "-u", "-S", self.socket, "-f", "/dev/null", *arguments],
                       env=self.case.env, check=True, timeout=10,
                       stdout=subprocess.PIPE)

    def program_pids(self):
        """The process ids of the running program; processes that end while
        they are looked at are left out."""
        wanted = os.fsencode(self.program) + b"\0"
        pids = []
        for entry in pathlib.Path("/proc").iterdir():
            try:
                if entry.name.isdigit() and (entry / "cmdline").read_bytes().startswith(wanted):
                    pids.append(int(entry.name))
            except OSError:
                pass
        return pids

    def program_pid(self):
        """The process id of the running program, or None once it has ended."""
        pids = self.program_pids()
        return pids[0] if pids else None

    def screen(self):
        result = subprocess.run(
            ["tmux", "-u", "-S", self.socket, "capture-pane", "-p", "-J"],
            env=self.case.env, timeout=10, stdout=subprocess.PIPE)
        return result.stdout.decode()

    def wait_for_text(self, *texts, timeout=10.0):
        shown = wait_for(lambda: all(t in self.screen() for t in texts), timeout)
        self.case.assertTrue(shown, f"not on screen: {texts}\n{self.screen()}")

    def press(self, *keys):
        self._tmux("send-keys", *keys)

    def exit_code(self):
        path = self.case.dir / "exit-code"
        self.case.assertTrue(wait_for(lambda: path.exists() and path.read_text()),
                             "the program did not end\n" + self.screen())
        return int(path.read_text())

    def assert_ended_cleanly(self, expected_exit_code=0):
        self.case.assertEqual(self.exit_code(), expected_exit_code)
        after = self.case.dir / "mode-after"
        self.case.assertTrue(wait_for(after.exists))
        self.case.assertEqual(after.read_text(), (self.case.dir / "mode-before").read_text(),
                              "the terminal's mode was not restored")
        self.case.assert_no_sanitizer_report((self.case.dir / "stderr").read_text())
