# SPDX-License-Identifier: MIT
"""Shared fixture of the end-to-end tests: a program of its own for each case
(a link to asklet with its parameter file beside it), a recorder for started
programs, XDG handlers for folders and text files, and bounded waits."""

import atexit
import fcntl
import functools
import os
import pathlib
import pty
import select
import shlex
import shutil
import struct
import subprocess
import tempfile
import termios
import time
import unittest

ASKLET = os.environ["ASKLET"]
RECORDER = str(pathlib.Path(__file__).with_name("record-args"))
JAPANESE_DEFAULT_TEXT = "よろしいですか？"
SCREENSHOTS = pathlib.Path(os.environ.get("ASKLET_SCREENSHOTS")
                           or tempfile.mkdtemp(prefix="asklet-screenshots-"))
SANITIZER = os.environ.get("ASKLET_SANITIZER", "")  # the build's: "address", "thread" or none
SANITIZED = bool(SANITIZER)
# With a session bus, GLib's uninstrumented threads (GDBus, the accessibility
# bridge) hand memory over by locks that the thread sanitizer cannot see: its
# reports there are GLib's, whatever suppression is tried.
GLIB_DBUS_UNSEEN = SANITIZER == "thread"
GLIB_DBUS_UNSEEN_REASON = "GLib's D-Bus threads under the thread sanitizer"
skip_where_glib_dbus_is_unseen = unittest.skipIf(GLIB_DBUS_UNSEEN, GLIB_DBUS_UNSEEN_REASON)


@functools.cache
def japanese_locale_folder():
    """A folder for LOCPATH that holds ja_JP.UTF-8, made once per suite by
    localedef from the system's locale sources, so that no installed locale
    is needed; readable by every user."""
    folder = tempfile.mkdtemp(prefix="asklet-locale-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    os.chmod(folder, 0o755)
    made = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8",
                           os.path.join(folder, "ja_JP.UTF-8")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if not os.path.exists(os.path.join(folder, "ja_JP.UTF-8", "LC_MESSAGES")):
        raise RuntimeError("localedef made no ja_JP.UTF-8: " + made.stdout.decode())
    return folder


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
    recorder = RECORDER  # the stand-in program that the commands start

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="asklet-e2e-"))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.program = self.dir / self.program_name
        self.program.symlink_to(ASKLET)
        self.record = self.dir / "record"
        self.env = self._environment()
        self.addCleanup(self._fail_on_sanitizer_reports)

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
        # Whatever a program's standard error is (a pane, a pipe, nothing), a
        # sanitizer writes its report here, for every user the program runs as.
        self.sanitizer_reports = pathlib.Path(tempfile.mkdtemp(prefix="asklet-sanitizer-"))
        os.chmod(self.sanitizer_reports, 0o1777)
        self.addCleanup(shutil.rmtree, self.sanitizer_reports, ignore_errors=True)
        report = f"log_path={self.sanitizer_reports}/report"
        for variable in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
            env[variable] = f"{env.get(variable, '')} {report}".strip()
        return env

    @staticmethod
    def end(process):
        """Ends the process if it still runs, so that none of its boxes stays."""
        if process.poll() is None:
            process.kill()
            process.wait(timeout=10)

    def discard_sanitizer_reports(self):
        """Drops the reports written so far: a case that provokes one (a fault
        signal sent on purpose) expects them."""
        for report in self.sanitizer_reports.glob("report*"):
            report.unlink()

    def _fail_on_sanitizer_reports(self):
        """Fails the case with every report that a sanitizer wrote in it,
        whatever the case itself concluded from the program's exit status."""
        reports = sorted(self.sanitizer_reports.glob("report*"))
        if reports:
            self.fail("a sanitizer reported:\n" + "\n".join(
                report.read_text(errors="replace") for report in reports))

    def use_locale(self, name):
        """Runs the program under this locale: "ja_JP.UTF-8" (made for the
        tests) or one that every system has, as C.UTF-8."""
        self.env["LC_ALL"] = name
        if name.startswith("ja_JP"):
            self.env["LOCPATH"] = japanese_locale_folder()

    def write_parameters(self, *lines):
        (self.dir / f"{self.program_name}Param.txt").write_text(
            "".join(line + "\n" for line in lines), encoding="utf-8")

    def script_that_is_not_executable(self):
        """A shell script without its execute bit, whose type's default
        application needs a terminal emulator, which GLib does not find: its
        own reason says nothing of the script."""
        applications = self.dir / "xdg-data" / "applications"
        (applications / "asklet-test-terminal.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Terminal editor\n"
            "Exec=vi %f\nTerminal=true\nMimeType=application/x-shellscript;\n")
        with open(self.dir / "xdg-config" / "mimeapps.list", "a") as defaults:
            defaults.write("application/x-shellscript=asklet-test-terminal.desktop\n")
        script = self.dir / "backup.sh"
        script.write_text("#!/bin/sh\necho backup\n")
        return script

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
        return "-command1=" + self.recorder + "|" + " ".join(parameters)

    def assert_no_sanitizer_report(self, stderr_text):
        self.assertNotIn("Sanitizer", stderr_text)
        self.assertNotIn("runtime error", stderr_text)


RECORDER_FOLDER = str(pathlib.Path(RECORDER).parent)


class Terminal:
    """A tmux pane that runs the program once, with the terminal's settings
    taken before and after, then stays open to be looked at."""

    def __init__(self, case, *arguments, invoke=None, runner=(), line=None, columns=120,
                 rows=40):
        """`runner` words come before the program: a wrapper that runs it.
        `line`, a shell command line, runs in place of the program."""
        self.case = case
        # A case may run the program more than once: each run has a server
        # of its own and none reads what an earlier one left.
        self.socket = tempfile.mktemp(prefix="tmux-", suffix=".sock", dir=case.dir)
        for left in ("exit-code", "mode-before", "mode-after"):
            (case.dir / left).unlink(missing_ok=True)
        self.program = invoke or str(case.program)
        program = " ".join(shlex.quote(w) for w in (*runner, self.program))
        words = " ".join(shlex.quote(a) for a in arguments)
        script = case.dir / "session.sh"
        script.write_text(
            f"cd {shlex.quote(str(case.dir))}\n"
            "trap : INT\n"  # the shell outlives a Ctrl-C that ends the program
            f"export PATH={shlex.quote(str(case.dir) + ':' + RECORDER_FOLDER)}:\"$PATH\"\n"
            "stty -g > mode-before\n"
            f"{line or program + ' ' + words} 2> stderr\n"
            "echo $? > exit-code\n"
            "stty -g > mode-after\n"
            "exec sleep 600\n", encoding="utf-8", errors="surrogateescape")
        self._start(columns, rows, "sh", str(script))

    def _start(self, columns, rows, *command):
        self._tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), *command)
        self.case.addCleanup(self._tmux, "kill-server", check=False)

    def _tmux(self, *arguments, check=True):
        subprocess.run(["tmux", "-u", "-S", self.socket, "-f", "/dev/null", *arguments],
                       env=self.case.env, check=check, timeout=10,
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

    def screenshot(self, path):
        """The pane's text drawn as the terminal shows it, light on dark."""
        lines = self.screen().rstrip("\n").split("\n")
        text = "\n".join(line.rstrip() for line in lines)
        # ImageMagick reads a percent sign and a backslash in a label as escapes.
        label = text.replace("\\", "\\\\").replace("%", "%%")
        pathlib.Path(path).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["convert", "-background", "#1e1e1e", "-fill", "#e0e0e0",
                        "-font", "Noto-Sans-Mono-CJK-JP", "-pointsize", "16",
                        "-bordercolor", "#1e1e1e", "-border", "8", "label:" + label,
                        str(path)], check=True, timeout=20, stdout=subprocess.DEVNULL)

    def wait_for_text(self, *texts, timeout=10.0):
        shown = wait_for(lambda: all(t in self.screen() for t in texts), timeout)
        self.case.assertTrue(shown, f"not on screen: {texts}\n{self.screen()}")

    def press(self, *keys):
        self._tmux("send-keys", *keys)

    def resize(self, columns, rows):
        self._tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def cursor_shown(self):
        return self._display("#{cursor_flag}") == "1"

    def mode(self):
        """The terminal's mode, read from outside."""
        descriptor = os.open(self._display("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY)
        try:
            return termios.tcgetattr(descriptor)
        finally:
            os.close(descriptor)

    def _display(self, format):
        result = subprocess.run(["tmux", "-S", self.socket, "display", "-p", format],
                                env=self.case.env, timeout=10, stdout=subprocess.PIPE)
        return result.stdout.decode().strip()

    def exit_code(self):
        path = self.case.dir / "exit-code"
        self.case.assertTrue(wait_for(lambda: path.exists() and path.read_text()),
                             "the program did not end\n" + self.screen())
        return int(path.read_text())

    def assert_ended_cleanly(self, expected_exit_code=0):
        self.case.assertEqual(self.exit_code(), expected_exit_code)
        after = self.case.dir / "mode-after"
        # The shell makes the file before stty has written into it.
        self.case.assertTrue(wait_for(lambda: after.exists() and after.read_text()))
        self.case.assertEqual(after.read_text(), (self.case.dir / "mode-before").read_text(),
                              "the terminal's mode was not restored")
        self.case.assert_no_sanitizer_report((self.case.dir / "stderr").read_text())


class Shell(Terminal):
    """An interactive shell with job control in a tmux pane, typed into as a
    person would. It is dash, which leaves the terminal's mode as its jobs
    leave it, unless `shell` names another: bash gives the terminal its own
    mode back when a job stops."""

    def __init__(self, case, columns=120, rows=40, shell="dash -i"):
        self.case = case
        self.socket = str(case.dir / "tmux.sock")
        self.program = str(case.program)  # typed whole: other runs may be named alike
        self.env = {**case.env, "PS1": "$ ", "ENV": "",
                    "PATH": f"{case.dir}:{RECORDER_FOLDER}:{os.environ['PATH']}"}
        case.env = self.env
        self._start(columns, rows, "sh", "-c", f"cd {shlex.quote(str(case.dir))} && exec {shell}")
        self.wait_for_text("$ ")

    def type(self, line):
        self._tmux("send-keys", "-l", line)
        self._tmux("send-keys", "Enter")

    def saved_mode(self, name):
        """The mode as the shell sees it, kept in the file `name`."""
        path = self.case.dir / name
        self.type(f"stty -g > {name}")
        self.case.assertTrue(wait_for(lambda: path.exists() and path.read_text()))
        return path.read_text()

    def wait_for_end(self, pid):
        def ended():
            try:
                return pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z"
            except OSError:
                return True
        self.case.assertTrue(wait_for(ended), "the program did not end\n" + self.screen())


class Pty:
    """A pseudo-terminal that outlives the runs on it: each run is a session
    of its own with the terminal as its controlling terminal, and the
    terminal's mode can be read after the run has ended."""

    def __init__(self, case, columns=80, rows=24):
        self.case = case
        self.master, self.slave = pty.openpty()
        case.addCleanup(os.close, self.master)
        case.addCleanup(os.close, self.slave)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.output = b""

    def mode(self):
        return termios.tcgetattr(self.slave)

    def set_mode(self, mode):
        termios.tcsetattr(self.slave, termios.TCSANOW, mode)

    def run(self, *arguments, env=None, timeout=10.0, keys=b"", after=b"that button",
            stderr=None):
        """Runs the program to its end and gives its exit status; `keys` are
        typed once `after` shows (the key help, just before the buttons).
        Standard error is the terminal too, unless `stderr` is given."""
        process = subprocess.Popen(
            [str(self.case.program), *arguments], stdin=self.slave, stdout=self.slave,
            stderr=self.slave if stderr is None else stderr,
            env=env or {**self.case.env, "TERM": "xterm"},
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        deadline = time.monotonic() + timeout
        while process.poll() is None and time.monotonic() < deadline:
            self._drain(0.01)
            if keys and after in self.output:
                os.write(self.master, keys)
                keys = b""
        if process.poll() is None:
            process.kill()
        self._drain(0)
        return process.wait()

    def _drain(self, wait):
        while select.select([self.master], [], [], wait)[0]:
            self.output += os.read(self.master, 65536)
            wait = 0
