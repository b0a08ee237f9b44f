"""The GTK prompt on a real X display, through Xvfb and xdotool: titles and
buttons of each button set, keys and clicks, the timeout, and two boxes open
at once. Each button set's dialog is saved as a screenshot to look at."""

import os
import pathlib
import re
import subprocess
import sys
import unittest

import e2e

sys.path.insert(0, str(pathlib.Path(__file__).parents[1]))
import xvfb_display  # noqa: E402

SCREENSHOTS = pathlib.Path(os.environ.get("ASKLET_SCREENSHOTS", "screenshots"))


class Display:
    """A private X server on the first free display number."""

    def __init__(self):
        self.server, self.name = xvfb_display.start_xvfb()

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class DialogCase(e2e.Case):
    @classmethod
    def setUpClass(cls):
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        super().setUp()
        self.env["DISPLAY"] = self.display.name
        self.env["GDK_BACKEND"] = "x11"
        suppressions = pathlib.Path(__file__).with_name("tsan-gtk.supp")
        self.env["TSAN_OPTIONS"] += f" suppressions={suppressions}"
        self.stderr = self.dir / "stderr"

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            process = subprocess.Popen([str(self.program), *arguments], env=self.env,
                                       stdin=subprocess.DEVNULL, stderr=stderr,
                                       start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env, timeout=10,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return result.stdout.decode().split()

    def window(self, title):
        """The visible window of exactly this title."""
        found = e2e.wait_for(
            lambda: self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$"))
        self.assertTrue(found, f"no window titled {title!r}")
        return found[0]

    def focus(self, window):
        self.xdotool("windowfocus", window)
        self.assertTrue(e2e.wait_for(lambda: self.xdotool("getwindowfocus") == [window]))

    def press(self, window, key):
        self.focus(window)
        self.xdotool("key", key)

    def click_last_button(self, window):
        """Clicks the last button of the row at the bottom right."""
        geometry = dict(re.findall(r"(WIDTH|HEIGHT)=(\d+)",
                                   " ".join(self.xdotool("getwindowgeometry", "--shell",
                                                         window))))
        x, y = int(geometry["WIDTH"]) - 40, int(geometry["HEIGHT"]) - 20
        self.focus(window)
        self.xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")

    def screenshot(self, window, name):
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", window, str(SCREENSHOTS / f"{name}.png")],
                       env=self.env, check=True, timeout=20)

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code)
        self.assert_no_sanitizer_report(self.stderr.read_text())


COMMANDS = ("-command1=record-args|first", "-command2=record-args|second")
FIRST, SECOND, NOTHING = ["first"], ["second"], None


class ButtonSetTest(DialogCase):
    def setUp(self):
        super().setUp()
        self.env["PATH"] = str(pathlib.Path(e2e.RECORDER).parent) + ":" + self.env["PATH"]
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

    def test_return_chooses_the_preselected_button(self):
        for button_type, default_button, expected in (
                ("OK", 1, FIRST), ("OKCANCEL", 2, NOTHING),
                ("YESNOCANCEL", 2, SECOND), ("YESNO", 1, FIRST)):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, default_button, "Return", expected,
                            screenshot=f"gtk-{button_type.lower()}")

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
        process = self.start("-buttonType=YESNO", "-caption=Click")
        self.click_last_button(self.window("Click"))
        self.assert_ended(process)
        self.assert_recorded(SECOND)


class RunTest(DialogCase):
    def test_timeout_ends_the_run_with_the_default_answer(self):
        self.write_parameters(self.command1_recording("timed out"), "-timeout=1500")
        process = self.start()
        self.window("Asklet")
        self.assert_ended(process)
        self.assert_recorded(["timed", "out"])
        self.assertFalse(self.xdotool("search", "--onlyvisible", "--name", "^Asklet$"))

    def test_a_refused_command_shows_its_box_beside_the_open_prompt(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}", "-timeout=800")
        process = self.start()
        prompt = self.window("Asklet")
        error = self.window("no-such-program")
        self.assertTrue(self.xdotool("search", "--onlyvisible", "--name", "^Asklet$"))
        self.screenshot(error, "gtk-refused-command")
        self.press(error, "Return")
        self.assert_ended(process, exit_code=1)
        self.assertNotEqual(prompt, error)


if __name__ == "__main__":
    unittest.main()
