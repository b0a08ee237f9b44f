# SPDX-License-Identifier: MIT
"""The fixture of the suites that run the GTK prompt on a Wayland compositor
(sway, GNOME Shell, KWin): one session for each class of cases, the program
run as the session's user, and the display's ways that the dialog cases
ask for (dialog_cases.py), through what each session offers: windows()
(dicts with id, name, focused, and the window's geometry), type_keys(key)
with xdotool's key names, click(x, y), focus(id), close_window(id) and
screenshot(window); where keys can be held, key_down(key) and key_up(key)."""

import os
import pathlib
import subprocess
import sys
import time

from e2e_suites.posix import dialog_cases, e2e
from e2e_suites.posix.compositor_session import PYTHON
from e2e_suites.posix.dialog_cases import FIRST, NOTHING


class CompositorCase(e2e.Case):
    @classmethod
    def open_session(cls):
        """The session that the class's cases run on."""
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        try:
            cls.session = cls.open_session()
        except (RuntimeError, subprocess.SubprocessError) as failure:
            # A compositor now and then ends while starting on a loaded
            # machine, before any of the program runs: one more try, the
            # first failure left on record.
            print(f"{cls.__name__}: the session did not start, once more: {failure}",
                  file=sys.stderr, flush=True)
            cls.session = cls.open_session()
        # The program, its module, the recorder and the sanitizer's
        # suppressions where the session's user may read and run them.
        built = pathlib.Path(e2e.ASKLET)
        for name in (built.name, "asklet-desktop.so"):
            cls.session.share(built.with_name(name), "bin")
        cls.recorder = cls.session.share(e2e.RECORDER, "bin")
        cls.bin = pathlib.Path(cls.recorder).parent
        cls.suppressions = cls.session.share(pathlib.Path(__file__).with_name("tsan-gtk.supp"))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        super().setUp()
        self.program.unlink()
        self.program.symlink_to(self.bin / pathlib.Path(e2e.ASKLET).name)
        self.dir.chmod(0o755)
        os.chown(self.dir, self.session.uid, self.session.gid)  # the recorder writes here
        self.env.update(WAYLAND_DISPLAY=self.session.env["WAYLAND_DISPLAY"],
                        XDG_RUNTIME_DIR=self.session.runtime,
                        PATH=str(self.bin) + ":" + self.env["PATH"])
        self.env["TSAN_OPTIONS"] += f" suppressions={self.suppressions}"
        self.stderr = self.dir / "stderr"
        self.focused_at = {}  # window id: when it got the focus
        self.program_uid = self.session.uid
        self.prompt_env = self.env  # the program's; other clients get self.env

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            return self.spawn([str(self.program), *arguments], self.prompt_env, stderr=stderr)

    def spawn(self, argv, env, stdout=None, stderr=None):
        process = subprocess.Popen(self.session.as_user(argv), env=env,
                                   stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                                   start_new_session=True)
        self.addCleanup(self.end, process)
        return process

    def readable(self, path):
        return self.session.share(path)

    def shown(self, title):
        return [w for w in self.session.windows() or [] if w["name"] == title and w["width"] > 0]

    def window(self, title):
        """The window of exactly this title, once it has the focus."""
        found = e2e.wait_for(lambda: [w for w in self.shown(title) if w["focused"]])
        self.assertTrue(found, f"no focused window titled {title!r}: {self.session.windows()}\n"
                               f"{self.stderr.read_text()}")
        self.focused_at.setdefault(found[0]["id"], time.monotonic())
        return found[0]

    def has_focus(self, window):
        return any(w["id"] == window["id"] and w["focused"] for w in self.shown(window["name"]))

    def press(self, window, key, guarded=False):
        """Types an xdotool key name ("Return", "alt+n") into the focused
        window once the window's input guard is over, or at once when
        `guarded`."""
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        self.type_key(key)

    def type_key(self, key):
        self.session.type_keys(key)

    def request_close(self, window):
        """Asks the window to close, as the compositor's Alt+F4 does."""
        self.session.close_window(window["id"])

    def refocus(self, window):
        self.session.focus(window["id"])
        self.focused_at[window["id"]] = time.monotonic()

    def last_button(self, window):
        """Where the last button of the row at the bottom right is: inside
        the window's frame, which GTK draws itself, shadow included."""
        return window["x"] + window["width"] - 40, window["y"] + window["height"] - 20

    def click_last_button(self, window, guarded=False):
        """Clicks the last button once the window's input guard is over, or
        at once when `guarded`."""
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        self.session.click(*self.last_button(window))

    def screenshot(self, window, name):
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        (e2e.SCREENSHOTS / f"{name}.png").write_bytes(self.session.screenshot(window))

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code, self.stderr.read_text())
        self.assert_no_sanitizer_report(self.stderr.read_text())


class CloseCases:
    """The compositor asks the window to close, as its title bar's button or
    a key of its own does: the box answers as Esc does, or stays where it
    has no cancel answer."""

    closing = (("OK", FIRST), ("OKCANCEL", NOTHING), ("YESNOCANCEL", NOTHING),
               ("YESNO", "stays"))

    def test_closing_answers_as_escape_or_is_refused(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for button_type, expected in self.closing:
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                process = self.start(f"-buttonType={button_type}", f"-caption=Close {button_type}")
                window = self.window(f"Close {button_type}")
                # A close at once is held back with the keys (dialog_cases).
                dialog_cases.wait_out_guard(self.focused_at[window["id"]])
                self.request_close(window)
                if expected == "stays":
                    with self.assertRaises(subprocess.TimeoutExpired):
                        process.wait(timeout=1)
                    self.press(window, "Return")
                    expected = FIRST
                self.assert_ended(process)
                self.assertEqual(self.recorded(timeout=1 if expected is NOTHING else 10),
                                 expected)


class OnXwayland:
    """Put before a suite's case class: the prompt runs on X
    (GDK_BACKEND=x11) through the session's Xwayland, whose display is
    `session.x_display`, while the other windows stay Wayland's."""

    def setUp(self):
        super().setUp()
        self.prompt_env = dict(self.env, DISPLAY=self.session.x_display, GDK_BACKEND="x11")

    def window(self, title):
        window = super().window(title)
        self.assertTrue(self.session.is_x_window(window), f"not an X window: {window}")
        return window


class HeldKeyCases:
    """A Return held down across the guard, into auto-repeat: pressed in
    another window before the prompt appears, or in the prompt at once. It
    counts only once released and pressed again."""

    def hold(self, key):
        """Presses the key and keeps it down until release() or the case's
        end."""
        self.session.key_down(key)
        held = [key]

        def release():
            while held:
                self.session.key_up(held.pop())
        self.addCleanup(release)
        return release

    def hold_in_new_prompt(self, caption, tries=3):
        """Starts a prompt and holds Return in it while its guard lasts. A
        press that a loaded machine delays past the guard would answer, as
        it should: that prompt proves nothing and a new one is tried."""
        for _ in range(tries):
            process = self.start("-buttonType=YESNO", f"-caption={caption}")
            window = self.window(caption)
            release = self.hold("Return")
            if time.monotonic() - self.focused_at[window["id"]] < dialog_cases.GUARD_SECONDS * 0.7:
                return process, window, release
            release()
            self.end(process)
            self.record.unlink(missing_ok=True)
        self.fail(f"Return could not be held within the guard in {tries} tries")

    def test_a_key_held_across_the_guard_counts_once_pressed_again(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for where in ("another window", "the prompt"):
            with self.subTest(where):
                self.record.unlink(missing_ok=True)
                caption = f"Held in {where}"
                if where == "another window":
                    editor = dialog_cases.Editor(self)
                    release = self.hold("Return")
                    # The editor sees the key repeat: it is held, not typed.
                    self.assertTrue(e2e.wait_for(lambda: editor.keys().count("Return") >= 3),
                                    f"no auto-repeat in the editor: {editor.keys()}")
                    process = self.start("-buttonType=YESNO", f"-caption={caption}")
                    window = self.window(caption)
                else:
                    process, window, release = self.hold_in_new_prompt(caption)
                # Past the guard's end and well into auto-repeat, which
                # begins 0.5 to 0.6 s after the press.
                time.sleep(max(0.0, self.focused_at[window["id"]] + 1.5 - time.monotonic()))
                self.assertIsNone(process.poll(), f"the held key answered: {self.recorded(1)}")
                release()
                with self.assertRaises(subprocess.TimeoutExpired):
                    process.wait(timeout=1)
                self.press(window, "Return")
                self.assert_ended(process)
                self.assert_recorded(FIRST)


GTK_DIALOG = pathlib.Path(__file__).with_name("gtk_message_dialog.py")


class BesideGtkCases:
    """A Yes/No/Cancel prompt beside GTK's own message dialog with the same
    text, on the light and the dark theme: the README's pictures."""

    def test_a_yes_no_cancel_box_beside_gtk_s_own_dialog(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        text = "Start the backup of your home folder now?"
        for theme, look in (("Adwaita", "light"), ("Adwaita:dark", "dark")):
            with self.subTest(look):
                self.env["GTK_THEME"] = theme
                process = self.start("-buttonType=YESNOCANCEL", "-icon=QUESTION",
                                     f"-caption=Prompt {look}", f"-text={text}")
                prompt = self.window(f"Prompt {look}")
                dialog_cases.wait_out_guard(self.focused_at[prompt["id"]])
                ours = self.session.screenshot(prompt)
                gtk = self.spawn([PYTHON, self.readable(GTK_DIALOG), f"GTK {look}", text],
                                 self.env)
                theirs = self.session.screenshot(self.window(f"GTK {look}"))
                e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
                pictures = []
                for name, picture in (("prompt", ours), ("gtk", theirs)):
                    pictures.append(e2e.SCREENSHOTS / f"{self.screenshot_prefix}-{name}.png")
                    pictures[-1].write_bytes(picture)
                beside = e2e.SCREENSHOTS / f"{self.screenshot_prefix}-beside-gtk-{look}.png"
                subprocess.run(["convert", *map(str, pictures), "-background", "none",
                                "-gravity", "center", "+append", str(beside)],
                               check=True, timeout=30)
                self.end(gtk)
                self.end(process)


class CountdownLookCases:
    def test_the_countdown_beside_the_buttons(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=9000")
        process = self.start("-buttonType=YESNO", "-caption=Backup", "-text=Start the backup?")
        window = self.window("Backup")
        dialog_cases.wait_out_guard(time.monotonic())
        self.screenshot(window, f"{self.screenshot_prefix}-countdown")
        self.assert_ended(process)
        self.assert_recorded(FIRST)
