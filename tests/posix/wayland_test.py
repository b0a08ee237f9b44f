"""The GTK prompt on a real Wayland compositor, a headless sway, with no X
display at all: GTK chooses Wayland by itself. The dialog is read from sway's
tree, answered by keys of a virtual keyboard and by clicks of the seat's
cursor, and each button set's dialog is saved as a screenshot."""

import os
import pathlib
import shutil
import subprocess
import unittest

import e2e
import sway_session

e2e.SCREENSHOTS = pathlib.Path(os.environ.get("ASKLET_e2e.SCREENSHOTS", "screenshots"))
COMMANDS = ("-command1=record-args|first", "-command2=record-args|second")
FIRST, SECOND, NOTHING = ["first"], ["second"], None


class WaylandCase(e2e.Case):
    @classmethod
    def setUpClass(cls):
        cls.sway = sway_session.Sway()
        # The program and its module where the session's user may run them.
        cls.bin = pathlib.Path(cls.sway.runtime, "bin")
        cls.bin.mkdir()
        built = pathlib.Path(e2e.ASKLET)
        for name in (built.name, "asklet-desktop.so"):
            shutil.copy(built.with_name(name), cls.bin / name)

    @classmethod
    def tearDownClass(cls):
        cls.sway.close()

    def setUp(self):
        super().setUp()
        self.program.unlink()
        self.program.symlink_to(self.bin / pathlib.Path(e2e.ASKLET).name)
        self.dir.chmod(0o755)
        os.chown(self.dir, self.sway.uid, self.sway.gid)  # the recorder writes here
        self.env.update(WAYLAND_DISPLAY=self.sway.env["WAYLAND_DISPLAY"],
                        XDG_RUNTIME_DIR=self.sway.runtime,
                        PATH=str(pathlib.Path(e2e.RECORDER).parent) + ":" + self.env["PATH"])
        suppressions = pathlib.Path(__file__).with_name("tsan-gtk.supp")
        self.env["TSAN_OPTIONS"] += f" suppressions={suppressions}"
        self.stderr = self.dir / "stderr"

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            process = subprocess.Popen(self.sway.as_user([str(self.program), *arguments]),
                                       env=self.env, stdin=subprocess.DEVNULL, stderr=stderr,
                                       start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def windows(self, title):
        return [w for w in self.sway.windows() if w["name"] == title]

    def window(self, title):
        """The window of exactly this title, once it has the focus."""
        found = e2e.wait_for(lambda: [w for w in self.windows(title) if w["focused"]])
        self.assertTrue(found, f"no focused window titled {title!r}: {self.sway.windows()}")
        return found[0]

    def screenshot(self, window, name):
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        (e2e.SCREENSHOTS / f"{name}.png").write_bytes(self.sway.screenshot(window))

    def assert_ended(self, process):
        self.assertEqual(process.wait(timeout=10), 0, self.stderr.read_text())
        self.assert_no_sanitizer_report(self.stderr.read_text())


class ButtonSetTest(WaylandCase):
    def setUp(self):
        super().setUp()
        self.write_parameters(*COMMANDS, "-timeout=60000")

    def answer(self, button_type, default_button, keys, expected, screenshot=None):
        caption = f"Asklet {button_type}"
        process = self.start(f"-buttonType={button_type}", f"-defaultButton={default_button}",
                             f"-caption={caption}", "-text=日本語のテキスト\\nand a second line")
        window = self.window(caption)
        self.assertEqual(window["app_id"], self.program_name)
        self.assertEqual(window["type"], "floating_con")
        if screenshot:
            self.screenshot(window, screenshot)
        self.sway.type_keys(*keys)
        self.assert_ended(process)
        self.assertEqual(self.recorded(timeout=1 if expected is NOTHING else 10), expected)
        self.assertFalse(self.windows(caption))

    def test_return_chooses_the_preselected_button(self):
        for button_type, default_button, expected in (
                ("OK", 1, FIRST), ("OKCANCEL", 2, NOTHING),
                ("YESNOCANCEL", 2, SECOND), ("YESNO", 1, FIRST)):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, default_button, ("-k", "Return"), expected,
                            screenshot=f"wayland-{button_type.lower()}")

    def test_each_button_answers_by_its_mnemonic(self):
        for button_type, letter, expected in (
                ("OKCANCEL", "o", FIRST), ("OKCANCEL", "c", NOTHING),
                ("YESNOCANCEL", "y", FIRST), ("YESNOCANCEL", "n", SECOND),
                ("YESNOCANCEL", "c", NOTHING), ("YESNO", "n", SECOND)):
            with self.subTest(button_type=button_type, letter=letter):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, ("-M", "alt", "-k", letter, "-m", "alt"), expected)

    def test_escape_answers_cancel_or_ok_where_the_box_can_be_closed(self):
        for button_type, expected in (("OK", FIRST), ("OKCANCEL", NOTHING),
                                      ("YESNOCANCEL", NOTHING)):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, ("-k", "Escape"), expected)

    def test_escape_does_not_close_a_yes_no_box(self):
        process = self.start("-buttonType=YESNO", "-caption=Yes or no")
        self.window("Yes or no")
        self.sway.type_keys("-k", "Escape")
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(timeout=1)
        self.sway.type_keys("-k", "Return")
        self.assert_ended(process)
        self.assert_recorded(FIRST)

    def test_a_click_chooses_that_button(self):
        process = self.start("-buttonType=YESNO", "-caption=Click")
        window = self.window("Click")
        # The last button of the row at the bottom right of the window's
        # content, below sway's title bar.
        rect, content = window["rect"], window["window_rect"]
        self.sway.click(rect["x"] + content["x"] + content["width"] - 40,
                        rect["y"] + content["y"] + content["height"] - 20)
        self.assert_ended(process)
        self.assert_recorded(SECOND)


class RunTest(WaylandCase):
    def test_timeout_ends_the_run_with_the_default_answer(self):
        self.write_parameters(self.command1_recording("timed out"), "-timeout=1500")
        process = self.start()
        self.window("Asklet")
        self.assert_ended(process)
        self.assert_recorded(["timed", "out"])
        self.assertFalse(self.windows("Asklet"))

    def test_a_refused_command_shows_its_box_beside_the_open_prompt(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}", "-timeout=800")
        process = self.start()
        prompt = self.window("Asklet")
        error = self.window("no-such-program")
        self.assertTrue(self.windows("Asklet"), "the prompt went with the failure box")
        self.assertNotEqual(prompt["id"], error["id"])
        self.screenshot(error, "wayland-refused-command")
        self.sway.type_keys("-k", "Return")
        self.assert_ended(process)
        self.assertFalse(self.windows("no-such-program"))


if __name__ == "__main__":
    unittest.main()
