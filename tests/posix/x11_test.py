"""The GTK prompt on a real X display, through Xvfb and xdotool: titles and
buttons of each button set, keys and clicks, the timeout, and two boxes open
at once. Each button set's dialog is saved as a screenshot to look at."""

import os
import pathlib
import re
import subprocess
import sys
import unittest

import dialog_cases
import e2e
from dialog_cases import FIRST, NOTHING, SECOND

sys.path.insert(0, str(pathlib.Path(__file__).parents[1]))
import xvfb_display  # noqa: E402


class Display:
    """A private X server on the first free display number."""

    def __init__(self):
        self.server, self.name = xvfb_display.start_xvfb()

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class DialogCase(e2e.Case):
    screenshot_prefix = "gtk"

    @classmethod
    def setUpClass(cls):
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        super().setUp()
        self.env["PATH"] = str(pathlib.Path(e2e.RECORDER).parent) + ":" + self.env["PATH"]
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
        found = e2e.wait_for(lambda: self.shown(title))
        self.assertTrue(found, f"no window titled {title!r}")
        return found[0]

    def shown(self, title):
        return self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$")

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
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", window, str(e2e.SCREENSHOTS / f"{name}.png")],
                       env=self.env, check=True, timeout=20)

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code)
        self.assert_no_sanitizer_report(self.stderr.read_text())


class ButtonSetTest(dialog_cases.ButtonSetCases, DialogCase):
    def width(self, window):
        return int(dict(re.findall(r"(WIDTH)=(\d+)", " ".join(
            self.xdotool("getwindowgeometry", "--shell", window))))["WIDTH"])

    def test_japanese_shows_gtk_s_labels_whose_mnemonics_answer(self):
        widths = {}
        for locale in ("C.UTF-8", "ja_JP.UTF-8"):
            self.use_locale(locale)
            process = self.start("-buttonType=YESNOCANCEL", f"-caption={locale}", "-text=x")
            window = self.window(locale)
            widths[locale] = self.width(window)
            self.press(window, "Escape")
            self.assert_ended(process)
        # GTK's Japanese labels, "はい(_Y)" and so on, are wider than its English ones.
        self.assertGreater(widths["ja_JP.UTF-8"], widths["C.UTF-8"])
        for button_type, key, expected in (
                ("YESNOCANCEL", "alt+n", SECOND), ("OKCANCEL", "alt+o", FIRST),
                ("YESNO", "alt+y", FIRST), ("OKCANCEL", "alt+c", NOTHING)):
            with self.subTest(button_type=button_type, key=key):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, key, expected,
                            screenshot=f"gtk-ja-{button_type.lower()}")


class RunTest(dialog_cases.RunCases, DialogCase):
    pass


if __name__ == "__main__":
    unittest.main()
