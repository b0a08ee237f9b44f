# SPDX-License-Identifier: MIT
"""The real program with each of its system calls failing once in turn
(`fault_injection`): `--check`, the terminal prompt on a pty and the GTK
prompt on Xvfb. Each run must start no command that it did not decide, end
with a status other than 0 when it did not do what it was asked, and leave
the terminal's mode as it found it.

The prompt is a Yes/No box whose timeout (600 s) would start `yes`; the
person answers No as soon as the box shows, which starts `no`, and answers
any other box (a command that failed) with Enter. A run that has not ended
after its limit is stopped with SIGTERM and counted as waiting: a prompt that
never shows, or a run waiting out its timeout after a thread failed.

In CI: every point of `--check` and of the terminal prompt, and a fixed
sample of the GTK prompt's points up to its mapping; ASKLET_FAULTS=all runs
every one of those, ASKLET_FAULTS_JOBS=N runs N at once."""

import concurrent.futures
import dataclasses
import fcntl
import os
import pathlib
import pty
import queue
import re
import select
import shutil
import signal
import struct
import subprocess
import termios
import time
import unittest

from e2e_suites import xvfb_display
from e2e_suites.posix import e2e
from e2e_suites.posix import fault_injection as fi

CAPTION = "Fault run"
TEXT = "Go ahead?"
GTK_SAMPLE = 24

# Points whose fault is known: (mode, a pattern of the failed call as strace
# writes it, why), a fault that nothing here can mend. A run that shows the
# fault there passes and is listed.
KNOWN = [
    ("terminal", r"TCSETS, \{c_iflag=ICRNL\|IXON,.* = -1 EIO",
     "the terminal refuses its mode back: one that fails TCSETS is gone, and nothing "
     "gives it a mode"),
]


@dataclasses.dataclass
class Outcome:
    point: tuple
    status: int = None  # the exit status, or -N for signal N
    recorded: list = None
    waited: bool = False  # stopped after its limit
    mode_kept: bool = True
    stdout: bytes = b""
    stderr: str = ""
    injected: str = ""
    shown_at: float = None  # when the GTK prompt was first seen (time.time())

    def label(self):
        name, number = self.point or ("none", 0)
        return f"{name}:when={number}"


def recorded_at(path, wait):
    if not e2e.wait_for(path.exists, wait):
        return None
    return path.read_bytes().decode("utf-8", "surrogateescape").split("\0")[:-1]


def program_of(runner):
    """The traced program: strace's child."""
    try:
        children = pathlib.Path(f"/proc/{runner.pid}/task/{runner.pid}/children").read_text()
        return int(children.split()[0])
    except (OSError, IndexError, ValueError):
        return None


def stop(runner):
    """SIGTERM to the program (its handlers give the terminal back), then
    everything in its session is killed."""
    program = program_of(runner)
    if program:
        try:
            os.kill(program, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        runner.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(runner.pid, signal.SIGKILL)
        runner.wait(timeout=10)


class GtkAnswerer:
    """Answers the boxes of one run on an X display: No in the prompt once
    its input guard is over, Enter in any other box (a failed command's)."""

    def __init__(self, env):
        self.env = env
        self.seen = {}  # window: when it was first seen (time.monotonic())
        self.seen_at = {}  # window: when it was first seen (time.time())
        self.pressed = {}  # window: when a key was last pressed in it
        self.shown_at = None
        self.last_look = 0.0

    def _xdotool(self, *words):
        try:
            return subprocess.run(["xdotool", *words], env=self.env, timeout=10,
                                  stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL).stdout.decode().split()
        except subprocess.TimeoutExpired:
            return []

    def __call__(self):
        now = time.monotonic()
        if now - self.last_look < 0.1:
            return
        self.last_look = now
        prompts = self._xdotool("search", "--onlyvisible", "--name", f"^{CAPTION}$")
        # Every box, its title empty or not, is a toplevel with a class.
        for window in self._xdotool("search", "--onlyvisible", "--classname", "."):
            key = "alt+n" if window in prompts else "Return"
            if window not in self.seen:
                self.seen[window] = now
                self.seen_at[window] = time.time()
            # A window may be seen before its title is set: the prompt was
            # shown when its window was first seen.
            if window in prompts and self.shown_at is None:
                self.shown_at = self.seen_at[window]
            # The box takes keys 0.5 s after it got the focus; a key
            # swallowed by the guard is pressed again.
            if now - self.seen[window] > 0.7 and now - self.pressed.get(window, 0) > 1.5:
                self.pressed[window] = now
                self._xdotool("windowfocus", window, "key", key)


class FaultSweep(e2e.Case):
    limit = 10.0  # seconds a run may take

    @classmethod
    def setUpClass(cls):
        if e2e.SANITIZED:
            raise unittest.SkipTest("a sanitizer's runtime makes calls of its own and "
                                    "reports their failure as its error")
        if not fi.strace_works():
            raise unittest.SkipTest("strace cannot trace here")

    def folder(self, point):
        """A folder for one run: the program's link and its parameter file."""
        folder = self.dir / (f"run-{point[0]}-{point[1]}" if point else "trace")
        folder.mkdir()
        (folder / "ask").symlink_to(e2e.ASKLET)
        (folder / "askParam.txt").write_text(
            "\n".join(("-buttonType=YESNO", f"-caption={CAPTION}", f"-text={TEXT}",
                       "-timeout=600000", f"-command1={e2e.RECORDER}|yes",
                       f"-command2={e2e.RECORDER}|no")) + "\n")
        return folder

    def environment(self, folder):
        return {**self.env, "ASKLET_RECORD": str(folder / "record"), "TERM": "xterm"}

    # The runs ------------------------------------------------------------

    def run_check(self, point):
        folder = self.folder(point)
        log = folder / "strace.log"
        words = fi.strace_words(log, trace=point[0] if point else None, inject=point)
        outcome = Outcome(point)
        with open(folder / "stdout", "wb") as out, open(folder / "stderr", "wb") as err:
            runner = subprocess.Popen([*words, str(folder / "ask"), "--check"],
                                      env=self.environment(folder), stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=err, start_new_session=True)
            try:
                runner.wait(timeout=self.limit)
            except subprocess.TimeoutExpired:
                outcome.waited = True
                stop(runner)
        outcome.status = runner.returncode
        # Each run has a folder of its own, which the report names.
        outcome.stdout = (folder / "stdout").read_bytes().replace(bytes(folder), b"FOLDER")
        return self.finish(outcome, folder, log, record_wait=0.1)

    def run_prompt(self, point, display=None, timestamps=False, onwards=False):
        """The prompt on a pty of its own, on `display` if given."""
        folder = self.folder(point)
        log = folder / "strace.log"
        words = fi.strace_words(log, trace=point[0] if point else None, inject=point,
                                timestamps=timestamps, onwards=onwards)
        env = self.environment(folder)
        answer_x = None
        if display:
            env.update(DISPLAY=display, GDK_BACKEND="x11")
            answer_x = GtkAnswerer(env)
        master, slave = pty.openpty()
        outcome = Outcome(point)
        try:
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            before = termios.tcgetattr(slave)
            with open(folder / "stderr", "wb") as err:
                runner = subprocess.Popen(
                    [*words, str(folder / "ask")], env=env, stdin=slave, stdout=slave,
                    stderr=err, start_new_session=True,
                    preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
            output, answered = b"", 0
            deadline = time.monotonic() + self.limit
            while runner.poll() is None and time.monotonic() < deadline:
                while select.select([master], [], [], 0.02)[0]:
                    try:
                        output += os.read(master, 65536)
                    except OSError:
                        break
                fresh = output[answered:]
                if b"Enter: choose" in fresh:
                    os.write(master, b"n" if TEXT.encode() in fresh else b"\r")
                    answered = len(output)
                if answer_x:
                    answer_x()
            if runner.poll() is None:
                outcome.waited = True
                stop(runner)
            outcome.status = runner.returncode
            outcome.mode_kept = termios.tcgetattr(slave) == before
            outcome.stdout = output
            if answer_x:
                outcome.shown_at = answer_x.shown_at
        finally:
            os.close(master)
            os.close(slave)
        return self.finish(outcome, folder, log)

    def finish(self, outcome, folder, log, record_wait=2.0):
        # A started program records at once; a run that said 0 gets a moment.
        outcome.recorded = recorded_at(folder / "record",
                                       record_wait if outcome.status == 0 else 0.1)
        outcome.stderr = (folder / "stderr").read_text(errors="replace")
        outcome.injected = fi.injected_calls(log)
        if outcome.point:
            shutil.rmtree(folder, ignore_errors=True)
        return outcome

    # What a run must do --------------------------------------------------

    @staticmethod
    def prompt_faults(outcome):
        faults = []
        if outcome.recorded not in (None, ["no"]):
            faults.append(f"started {outcome.recorded}, which the run did not decide")
        if outcome.recorded is None and outcome.status == 0:
            faults.append("exit status 0, but nothing started")
        if outcome.recorded == ["no"] and outcome.status not in (0, None) and not outcome.waited:
            faults.append(f"the command started, but the exit status is {outcome.status}")
        if not outcome.mode_kept:
            faults.append("the terminal's mode was not restored")
        return faults

    def sweep(self, mode, points, run, faults_of, sample_size=None):
        """Runs the points chosen from `points` (`fault_injection.chosen`);
        fails with each fault that no known mark covers, and prints what the
        sweep covered."""
        found, points = len(points), fi.chosen(points, sample_size)
        jobs = fi.jobs()
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            outcomes = list(pool.map(run, points))
        seconds = time.monotonic() - began
        unexpected, known, waited = [], [], []
        for outcome in outcomes:
            if outcome.waited:
                waited.append(outcome.label())
            faults = faults_of(outcome)
            if not faults:
                continue
            line = (f"{outcome.label()}: {'; '.join(faults)} (status {outcome.status}; "
                    f"failed: {outcome.injected or 'no call'}; stderr: "
                    f"{outcome.stderr.strip()[-300:]!r})")
            reason = next((why for m, pattern, why in KNOWN
                           if m == mode and re.search(pattern, outcome.injected)), None)
            (known if reason else unexpected).append(line + (f" [known: {reason}]" if reason else ""))
        print(f"\n{mode}: {len(outcomes)} of {found} injection points in {seconds:.1f} s "
              f"({jobs} at once), "
              f"{len(waited)} stopped after {self.limit:g} s"
              + (f" ({', '.join(waited[:20])})" if waited else "")
              + f", {len(known)} known faults, {len(unexpected)} other faults", flush=True)
        for line in known:
            print("  known " + line, flush=True)
        self.assertFalse(unexpected, "\n".join(unexpected))


class CheckFaultsTest(FaultSweep):
    def test_every_call_of_check(self):
        reference = self.run_check(None)
        self.assertEqual(reference.status, 0, reference.stderr)
        self.assertIsNone(reference.recorded)
        points = fi.injection_points(fi.calls_of(self.dir / "trace" / "strace.log"))

        def faults_of(outcome):
            faults = []
            if outcome.recorded is not None:
                faults.append(f"--check started {outcome.recorded}")
            if outcome.status == 0 and outcome.stdout != reference.stdout:
                faults.append("exit status 0, but the report is not the whole report")
            return faults

        self.sweep("check", points, self.run_check, faults_of)


class TerminalFaultsTest(FaultSweep):
    def test_every_call_of_the_terminal_prompt(self):
        reference = self.run_prompt(None)
        self.assertEqual((reference.status, reference.recorded), (0, ["no"]), reference.stderr)
        points = fi.injection_points(fi.calls_of(self.dir / "trace" / "strace.log"))
        self.sweep("terminal", points, self.run_prompt, self.prompt_faults)


class GtkFaultsTest(FaultSweep):
    limit = 20.0

    def setUp(self):
        super().setUp()
        self.displays = queue.Queue()
        for _ in range(fi.jobs()):
            server, name = xvfb_display.start_xvfb()
            self.addCleanup(lambda s=server: s.terminate() or s.wait(timeout=10))
            self.displays.put(name)

    def run_on_display(self, point, timestamps=False, onwards=False):
        display = self.displays.get()
        try:
            return self.run_prompt(point, display, timestamps, onwards)
        finally:
            self.displays.put(display)

    def points_up_to_mapping(self):
        reference = self.run_on_display(None, timestamps=True)
        self.assertEqual((reference.status, reference.recorded), (0, ["no"]), reference.stderr)
        self.assertIsNotNone(reference.shown_at)
        return fi.injection_points(fi.calls_of(self.dir / "trace" / "strace.log"),
                                   before=reference.shown_at)

    def test_calls_of_the_gtk_prompt_up_to_its_mapping(self):
        self.sweep("gtk", self.points_up_to_mapping(), self.run_on_display, self.prompt_faults,
                   GTK_SAMPLE)

    def test_a_display_lost_before_the_prompt_maps_leaves_no_box_unanswered(self):
        # From its Nth write on, the connection to the X server is broken: the
        # boxes are answered with nothing, or the terminal asks, and the run
        # ends; none waits for an answer that cannot come.
        writes = [p for p in self.points_up_to_mapping() if p[0] == "writev"]

        def faults_of(outcome):
            return self.prompt_faults(outcome) + (["it waits for an answer"] if outcome.waited else [])

        self.sweep("gtk-lost", writes, lambda p: self.run_on_display(p, onwards=True),
                   faults_of, GTK_SAMPLE)


if __name__ == "__main__":
    unittest.main()
