# SPDX-License-Identifier: MIT
"""The cases that each display's suite runs against the GTK prompt. A suite
mixes them into its case class, which gives the display's own ways:
start(*arguments) -> process, window(title) once it is shown, shown(title),
has_focus(window), refocus(window), request_close(window) as Alt+F4 does,
press(window, key) with xdotool's key names ("Return", "alt+n"),
type_key(key) into whichever window has the focus, at once,
click_last_button(window), screenshot(window, name),
assert_ended(process, exit_code=0),
spawn(argv, env, stdout, stderr) -> process for any client of the display,
run as `program_uid`, and readable(path) for a file that it may read;
and `screenshot_prefix` for the names of its screenshots."""

import itertools
import os
import pathlib
import pwd
import shlex
import subprocess
import threading
import time

from e2e_suites.posix import e2e
from e2e_suites.posix.compositor_session import PYTHON

# The prompt holds keys and clicks back for 0.5 s after it gets the focus.
GUARD_SECONDS = 0.5


def wait_out_guard(focused_at):
    """Waits until the guard of a window that got the focus at `focused_at`
    (time.monotonic()) is over, with room for a slow machine."""
    time.sleep(max(0.0, focused_at + GUARD_SECONDS + 0.3 - time.monotonic()))


COMMANDS = ("-command1=record-args|first", "-command2=record-args|second")
EDITOR = str(pathlib.Path(__file__).with_name("editor_window.py"))
FIRST, SECOND, NOTHING = ["first"], ["second"], None


def assert_gone(case, caption):
    """No window titled `caption` is left once its program has ended. A
    compositor may list a window a moment longer, for its closing effect."""
    case.assertTrue(e2e.wait_for(lambda: not case.shown(caption), 5), case.shown(caption))


class ButtonSetCases:
    def setUp(self):
        super().setUp()
        self.write_parameters(*COMMANDS, "-timeout=60000")

    def answer(self, button_type, default_button, key, expected, screenshot=None):
        caption = f"{button_type} {default_button} {key}"
        process = self.start(f"-buttonType={button_type}", f"-defaultButton={default_button}",
                             f"-caption={caption}", "-text=日本語のテキスト\\nand a second line")
        window = self.window(caption)
        if screenshot:
            self.screenshot(window, screenshot)
        self.press(window, key)
        self.assert_ended(process)
        self.assertEqual(self.recorded(timeout=1 if expected is NOTHING else 10), expected)
        assert_gone(self, caption)

    def test_return_chooses_the_preselected_button(self):
        for button_type, default_button, expected in (
                ("OK", 1, FIRST), ("OKCANCEL", 2, NOTHING),
                ("YESNOCANCEL", 2, SECOND), ("YESNO", 1, FIRST)):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, default_button, "Return", expected,
                            screenshot=f"{self.screenshot_prefix}-{button_type.lower()}")

    def test_each_button_answers_by_its_mnemonic(self):
        for button_type, key, expected in (
                ("OKCANCEL", "alt+o", FIRST), ("OKCANCEL", "alt+c", NOTHING),
                ("YESNOCANCEL", "alt+y", FIRST), ("YESNOCANCEL", "alt+n", SECOND),
                ("YESNOCANCEL", "alt+c", NOTHING), ("YESNO", "alt+n", SECOND)):
            with self.subTest(button_type=button_type, key=key):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, key, expected)

    def test_escape_answers_cancel_or_ok_where_the_box_can_be_closed(self):
        for button_type, expected in (("OK", FIRST), ("OKCANCEL", NOTHING),
                                      ("YESNOCANCEL", NOTHING)):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, "Escape", expected)

    def test_escape_does_not_close_a_yes_no_box(self):
        process = self.start("-buttonType=YESNO", "-caption=Yes or no")
        window = self.window("Yes or no")
        self.press(window, "Escape")
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(timeout=1)
        self.press(window, "Return")
        self.assert_ended(process)
        self.assert_recorded(FIRST)

    def test_a_click_chooses_that_button(self):
        # GTK's order puts the affirmative answer last.
        process = self.start("-buttonType=YESNO", "-defaultButton=2", "-caption=Click")
        self.click_last_button(self.window("Click"))
        self.assert_ended(process)
        self.assert_recorded(FIRST)


class RunCases:
    def test_timeout_ends_the_run_with_the_default_answer(self):
        self.write_parameters(self.command1_recording("timed out"), "-timeout=1500")
        process = self.start()
        self.window("Asklet")
        self.assert_ended(process)
        self.assert_recorded(["timed", "out"])
        assert_gone(self, "Asklet")

    def test_a_refused_command_shows_its_box_once_the_prompt_is_answered(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}", "-timeout=60000")
        process = self.start()
        self.press(self.window("Asklet"), "Return")
        error = self.window("no-such-program")
        self.screenshot(error, f"{self.screenshot_prefix}-refused-command")
        self.press(error, "Return")
        self.assert_ended(process, exit_code=1)
        assert_gone(self, "no-such-program")


class AskCases:
    """asklet --ask as a script runs it: the answer as a word on standard
    output and as the status, without a parameter file, starting nothing."""

    def ask(self, *arguments):
        # A new window may have an ended one's id: its guard is yet to come.
        self.focused_at.clear()
        with open(self.stderr, "wb") as stderr:
            return self.spawn([str(self.program), "--ask", *arguments], self.env,
                              stdout=subprocess.PIPE, stderr=stderr)

    def assert_answered(self, process, word, status):
        out, _ = process.communicate(timeout=10)
        self.assertEqual((out.decode(), process.returncode), (word, status),
                         self.stderr.read_text())
        self.assert_no_sanitizer_report(self.stderr.read_text())
        self.assert_nothing_started()

    def test_each_answer_is_its_word_and_status(self):
        for buttons, key, word, status in (("YESNO", "Return", "yes\n", 0),
                                           ("YESNO", "alt+n", "no\n", 1),
                                           ("OKCANCEL", "Escape", "cancel\n", 1),
                                           ("OK", "Return", "ok\n", 0)):
            with self.subTest(buttons=buttons, key=key):
                caption = f"Ask {buttons} {key}"
                process = self.ask(f"-buttonType={buttons}", f"-caption={caption}",
                                   "-text=Back up now?")
                self.press(self.window(caption), key)
                self.assert_answered(process, word, status)
                assert_gone(self, caption)

    def test_the_timeout_answers_and_a_mistake_shows_nothing(self):
        process = self.ask("-buttonType=YESNO", "-defaultButton=2", "-timeout=1500",
                           "-caption=Ask timeout")
        self.window("Ask timeout")
        self.assert_answered(process, "no\n", 1)
        process = self.ask("-buttonType=YESNO", "-icon=STOP", "-caption=Ask mistake")
        self.assert_answered(process, "", 2)
        self.assertFalse(self.shown("Ask mistake"))
        self.assertIn("-icon=STOP is no icon", self.stderr.read_text())


class EscapeGuardCases:
    """Esc and a close request as the prompt appears are held back with the
    other keys (InputGuardCases)."""

    def setUp(self):
        super().setUp()
        self.write_parameters(*COMMANDS, "-timeout=60000")

    def assert_still_open(self, process, title):
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(timeout=GUARD_SECONDS + 0.5)
        self.assertTrue(self.shown(title))

    def test_escape_and_a_close_request_at_once_are_held_back_too(self):
        # On an OK box either answers OK, which starts command1.
        for ask in ("Escape", "close"):
            with self.subTest(ask):
                self.record.unlink(missing_ok=True)
                process = self.start("-buttonType=OK", f"-caption=Closed at once {ask}")
                window = self.window(f"Closed at once {ask}")
                if ask == "close":
                    self.request_close(window)
                else:
                    self.press(window, ask, guarded=True)
                self.assert_still_open(process, f"Closed at once {ask}")
                self.press(window, "Escape")
                self.assert_ended(process)
                self.assert_recorded(FIRST)


class InputGuardCases(EscapeGuardCases):
    """Keys, clicks and close requests meant for another window: the prompt
    holds them back for a moment after it gets the focus, Esc and the
    window's close included; the timeout is not."""

    def test_keys_and_clicks_at_once_do_not_answer_and_later_ones_do(self):
        for key in ("Return", "space", "alt+y", "click"):
            with self.subTest(key):
                self.record.unlink(missing_ok=True)
                process = self.start("-buttonType=YESNO", "-caption=Guarded")
                window = self.window("Guarded")
                if key == "click":
                    self.click_last_button(window, guarded=True)
                else:
                    self.press(window, key, guarded=True)
                self.assert_still_open(process, "Guarded")
                self.press(window, "alt+n")
                self.assert_ended(process)
                self.assert_recorded(SECOND)

    def test_the_guard_starts_again_when_the_prompt_gets_the_focus_back(self):
        process = self.start("-buttonType=YESNO", "-caption=Refocused")
        window = self.window("Refocused")
        wait_out_guard(time.monotonic())
        other = self.start("-buttonType=OK", "-caption=Other window")
        self.press(self.window("Other window"), "Tab")  # waits out its guard
        self.refocus(window)
        self.press(window, "Return", guarded=True)
        self.assert_still_open(process, "Refocused")
        self.press(window, "Return")
        self.assert_ended(process)
        self.assert_recorded(FIRST)
        self.assertIsNone(other.poll())


class Editor:
    """The editor window (editor_window.py) open on the case's display, with
    the focus, and what it has got."""

    def __init__(self, case, title="Editor"):
        self.process = case.spawn([PYTHON, case.readable(EDITOR), title], case.env,
                                  stdout=subprocess.PIPE)
        self.events = []  # (time.monotonic(), line) of each line it printed
        reader = threading.Thread(target=self._read, daemon=True)
        reader.start()
        case.addCleanup(self._close, reader)
        window = e2e.wait_for(lambda: case.shown(title))
        case.assertTrue(window, f"no editor window: {self.events}")
        case.refocus(window[0])
        case.assertTrue(e2e.wait_for(lambda: self.focus_held() is True),
                        f"the editor did not get the focus: {self.events}")

    def _read(self):
        for line in self.process.stdout:
            self.events.append((time.monotonic(), line.decode().strip()))

    def _close(self, reader):
        self.process.kill()
        self.process.wait(timeout=10)
        reader.join(timeout=10)
        self.process.stdout.close()

    def keys(self):
        """The names of the keys pressed in it so far, GDK's ("Return")."""
        return [line[len("key "):] for _, line in self.events if line.startswith("key ")]

    def focus_held(self, steady=0.1):
        """Whether it has had the focus, or lacked it, for `steady` seconds
        now; None while that changes: sway takes the focus away for a moment
        for each new keyboard on the seat (each wtype)."""
        changes = [(at, line == "active yes") for at, line in self.events
                   if line.startswith("active ")]
        if not changes:
            return False
        at, active = changes[-1]
        return active if time.monotonic() - at >= steady else None


class Typist:
    """Someone typing into whichever window has the focus: KEYS in turn, one
    every `interval` seconds, from a thread of its own, until told to stop."""

    KEYS = ("y", "o", "Return", "n", "c", "space")

    def __init__(self, case, interval=0.05):
        self.typed = []
        self._last = None  # the keys to type last, once told to stop
        self._thread = threading.Thread(target=self._type, args=(case, interval), daemon=True)
        self._thread.start()
        case.addCleanup(self.stop)

    def _type(self, case, interval):
        for key in itertools.cycle(self.KEYS):
            if self._last is not None:
                break
            case.type_key(key)
            self.typed.append(key)
            time.sleep(interval)
        for key in self._last:
            case.type_key(key)
            self.typed.append(key)

    def stop(self, last=()):
        """Types the keys `last` at once, then stops; returns once it has."""
        if self._last is None:
            self._last = last
        self._thread.join(timeout=30)


class OtherWindowCases:
    """Someone works in another window, an editor, while the prompt is up or
    as it appears, and leaves the prompt to its timeout."""

    timeout_seconds = 6

    def setUp(self):
        super().setUp()
        self.write_parameters(self.command1_recording("first"),
                              f"-command2={self.recorder}|second",
                              f"-timeout={self.timeout_seconds * 1000}")

    def start_as_cron(self, *arguments):
        """Starts the program as cron starts a job: a line for sh -c, in a
        session of its own, with no terminal, its output going to a file
        (cron mails it), and cron's few variables with the display added as
        README's crontab line does; besides them only the recorder's file and
        the sanitizers' options."""
        user = pwd.getpwuid(self.program_uid)
        env = {"HOME": user.pw_dir, "LOGNAME": user.pw_name, "SHELL": "/bin/sh",
               "PATH": "/usr/bin:/bin"}
        env.update((name, self.env[name]) for name in (
            "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "ASKLET_RECORD",
            "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS") if name in self.env)
        with open(self.stderr, "wb") as output:
            return self.spawn(["/bin/sh", "-c", shlex.join([str(self.program), *arguments])],
                              env, stdout=output, stderr=output)

    def assert_timed_out(self, process, began, expected):
        """The run ends by the timeout, with the timeout's answer."""
        self.assert_ended(process)
        self.assertGreaterEqual(time.monotonic() - began, self.timeout_seconds)
        self.assert_recorded(expected)

    def test_the_timeout_answers_while_another_window_has_the_focus(self):
        began = time.monotonic()
        process = self.start("-buttonType=YESNO", "-defaultButton=2", "-caption=Left alone")
        self.window("Left alone")
        editor = Editor(self)
        typed = ["y", "Return", "n", "space", "Return"]
        for key in typed:
            self.type_key(key)
        self.assertTrue(e2e.wait_for(lambda: editor.keys() == typed),
                        f"the editor got {editor.keys()}")
        self.assertIsNone(process.poll(), "the prompt answered before its timeout")
        self.assertTrue(e2e.wait_for(lambda: editor.focus_held() is True, 2),
                        f"the editor lost the focus: {editor.events}")
        self.assert_timed_out(process, began, SECOND)
        assert_gone(self, "Left alone")
        self.assertEqual(editor.keys(), typed)

    def test_keys_typed_in_another_window_as_a_prompt_from_cron_appears_answer_nothing(self):
        # Where the session has its bus, the prompt takes it (as it should).
        runtime = self.env.get("XDG_RUNTIME_DIR")
        if (e2e.GLIB_DBUS_UNSEEN and runtime
                and os.path.exists(os.path.join(runtime, "bus"))):
            self.skipTest(e2e.GLIB_DBUS_UNSEEN_REASON)
        editor = Editor(self)
        typist = Typist(self)
        self.assertTrue(e2e.wait_for(lambda: len(editor.keys()) >= 3),
                        f"the editor got {editor.keys()}")
        began = time.monotonic()
        process = self.start_as_cron("-buttonType=YESNO", "-caption=From cron",
                                     "-text=Start the backup?")
        self.assertTrue(e2e.wait_for(lambda: editor.focus_held() is False or
                                     process.poll() is not None, 20),
                        "the prompt did not take the focus\n" + self.stderr.read_text())
        # The next keys, meant for the editor, reach the prompt as it appears.
        typist.stop(last=("Return", "space"))
        try:
            process.wait(timeout=GUARD_SECONDS + 0.5)
            self.fail(f"a key typed in the editor answered the prompt: {self.recorded(1)}")
        except subprocess.TimeoutExpired:
            pass
        self.assertTrue(self.has_focus(self.window("From cron")))
        got = editor.keys()
        self.assertEqual(got, typist.typed[:len(got)], "the editor lost keys")
        self.assertLess(len(got), len(typist.typed), "no key reached the prompt")
        self.assert_timed_out(process, began, FIRST)
        assert_gone(self, "From cron")
        self.assertEqual(self.stderr.read_text(), "", "cron would mail this")
