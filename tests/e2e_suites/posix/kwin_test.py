"""The GTK prompt on KWin on Wayland (kwin_wayland --virtual), run as an unprivileged
user: the dialog cases of the X and sway suites, with the Shell's own
window list, keyboard and pointer (kwin_session.py), and a look at the
countdown."""

import os
import pathlib
import shutil
import subprocess
import time
import unittest

from e2e_suites.posix import dialog_cases, e2e, kwin_session


@unittest.skipUnless(shutil.which("kwin_wayland"), "KWin is not installed")
class KWinCase(e2e.Case):
    screenshot_prefix = "kwin"

    @classmethod
    def setUpClass(cls):
        cls.shell = kwin_session.KWin()
        built = pathlib.Path(e2e.ASKLET)
        for name in (built.name, "asklet-desktop.so"):
            cls.shell.share(built.with_name(name), "bin")
        cls.recorder = cls.shell.share(e2e.RECORDER, "bin")
        cls.bin = pathlib.Path(cls.recorder).parent
        cls.suppressions = cls.shell.share(pathlib.Path(__file__).with_name("tsan-gtk.supp"))

    @classmethod
    def tearDownClass(cls):
        cls.shell.close()

    def setUp(self):
        super().setUp()
        self.program.unlink()
        self.program.symlink_to(self.bin / pathlib.Path(e2e.ASKLET).name)
        self.dir.chmod(0o755)
        os.chown(self.dir, self.shell.uid, self.shell.gid)  # the recorder writes here
        self.env.update(WAYLAND_DISPLAY=self.shell.env["WAYLAND_DISPLAY"],
                        XDG_RUNTIME_DIR=self.shell.runtime,
                        PATH=str(self.bin) + ":" + self.env["PATH"])
        self.env["TSAN_OPTIONS"] += f" suppressions={self.suppressions}"
        self.stderr = self.dir / "stderr"
        self.focused_at = {}  # window id: when it got the focus

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            process = subprocess.Popen(self.shell.as_user([str(self.program), *arguments]),
                                       env=self.env, stdin=subprocess.DEVNULL, stderr=stderr,
                                       start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def shown(self, title):
        return [w for w in self.shell.windows() or [] if w["name"] == title and w["width"] > 0]

    def window(self, title):
        """The window of exactly this title, once it has the focus."""
        found = e2e.wait_for(lambda: [w for w in self.shown(title) if w["focused"]])
        self.assertTrue(found, f"no focused window titled {title!r}: {self.shell.windows()}\n"
                               f"{self.stderr.read_text()}")
        self.focused_at.setdefault(found[0]["id"], time.monotonic())
        return found[0]

    def press(self, window, key, guarded=False):
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        self.shell.type_keys(key)

    def refocus(self, window):
        self.shell.focus(window["id"])
        self.focused_at[window["id"]] = time.monotonic()

    def click_last_button(self, window, guarded=False):
        """Clicks the last button of the row at the bottom right of the
        window's frame, shadow included where GTK draws it."""
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        self.shell.click(window["x"] + window["width"] - 40, window["y"] + window["height"] - 20)

    def screenshot(self, window, name):
        picture = self.shell.screenshot(window)
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        (e2e.SCREENSHOTS / f"{name}.png").write_bytes(picture)

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code, self.stderr.read_text())
        self.assert_no_sanitizer_report(self.stderr.read_text())


class ButtonSetTest(dialog_cases.ButtonSetCases, KWinCase):
    pass


class InputGuardTest(dialog_cases.InputGuardCases, KWinCase):
    pass


class RunTest(dialog_cases.RunCases, KWinCase):
    pass


class CloseTest(KWinCase):
    def test_closing_answers_as_escape_or_is_refused(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for button_type, expected in (("OKCANCEL", dialog_cases.NOTHING), ("YESNO", "stays")):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                process = self.start(f"-buttonType={button_type}", f"-caption=Close {button_type}")
                window = self.window(f"Close {button_type}")
                self.shell.close_window(window["id"])
                if expected == "stays":
                    with self.assertRaises(subprocess.TimeoutExpired):
                        process.wait(timeout=1)
                    self.press(window, "Return")
                    expected = dialog_cases.FIRST
                self.assert_ended(process)
                self.assertEqual(self.recorded(timeout=1 if expected is None else 10), expected)


class LookTest(KWinCase):
    def test_a_box_without_a_cancel_answer_gets_no_title_bar_from_kwin(self):
        """KWin's own title bar has a close button; GTK's, of a box that
        cannot be closed, has none."""
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for button_type, kwin_draws in (("YESNO", False), ("OKCANCEL", True)):
            with self.subTest(button_type):
                self.start(f"-buttonType={button_type}", f"-caption=Frame {button_type}")
                window = self.window(f"Frame {button_type}")
                self.assertEqual(window["server_frame"] > 0, kwin_draws, window)

    def test_the_countdown_beside_the_buttons(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=9000")
        process = self.start("-buttonType=YESNO", "-caption=Backup", "-text=Start the backup?")
        window = self.window("Backup")
        dialog_cases.wait_out_guard(time.monotonic())
        self.screenshot(window, "kwin-countdown")
        self.assert_ended(process)
        self.assert_recorded(dialog_cases.FIRST)


if __name__ == "__main__":
    unittest.main()
