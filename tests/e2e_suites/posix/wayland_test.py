"""The GTK prompt on a real Wayland compositor, a headless sway, with no X
display at all: GTK chooses Wayland by itself. The dialog is read from sway's
tree, answered by keys of a virtual keyboard and by clicks of the seat's
cursor, and each button set's dialog is saved as a screenshot."""

import os
import pathlib
import subprocess
import time
import unittest

from e2e_suites.posix import dialog_cases, e2e, sway_session
from e2e_suites.posix.dialog_cases import FIRST, NOTHING


class WaylandCase(e2e.Case):
    screenshot_prefix = "wayland"

    @classmethod
    def setUpClass(cls):
        cls.sway = sway_session.Sway()
        # The program, its module, the recorder and the sanitizer's
        # suppressions where the session's user may read and run them.
        built = pathlib.Path(e2e.ASKLET)
        for name in (built.name, "asklet-desktop.so"):
            cls.sway.share(built.with_name(name), "bin")
        cls.recorder = cls.sway.share(e2e.RECORDER, "bin")
        cls.bin = pathlib.Path(cls.recorder).parent
        cls.suppressions = cls.sway.share(pathlib.Path(__file__).with_name("tsan-gtk.supp"))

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
                        PATH=str(self.bin) + ":" + self.env["PATH"])
        self.env["TSAN_OPTIONS"] += f" suppressions={self.suppressions}"
        self.stderr = self.dir / "stderr"
        self.focused_at = {}  # window id: when it got the focus

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            process = subprocess.Popen(self.sway.as_user([str(self.program), *arguments]),
                                       env=self.env, stdin=subprocess.DEVNULL, stderr=stderr,
                                       start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def shown(self, title):
        return [w for w in self.sway.windows() if w["name"] == title]

    def window(self, title):
        """The window of exactly this title, once it has the focus: a
        floating window of the program's own application id."""
        found = e2e.wait_for(lambda: [w for w in self.shown(title) if w["focused"]])
        self.assertTrue(found, f"no focused window titled {title!r}: {self.sway.windows()}")
        self.assertEqual(found[0]["app_id"], self.program_name)
        self.assertEqual(found[0]["type"], "floating_con")
        self.focused_at.setdefault(found[0]["id"], time.monotonic())
        return found[0]

    def press(self, window, key, guarded=False):
        """Types an xdotool key name ("Return", "alt+n") into the focused
        window, through the seat's virtual keyboard, once the window's input
        guard is over, or at once when `guarded`."""
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        *modifiers, name = key.split("+")
        self.sway.type_keys(*(w for m in modifiers for w in ("-M", m)), "-k", name,
                            *(w for m in modifiers for w in ("-m", m)))

    def settled(self, window):
        """The window as sway has it once its geometry holds for 200 ms: a
        slow client may still resize what it first showed."""
        previous = None

        def same_twice():
            nonlocal previous
            found = [w for w in self.shown(window["name"]) if w["id"] == window["id"]]
            now = found and (found[0]["rect"], found[0]["window_rect"])
            stable, previous = bool(now) and now == previous, now
            return found[0] if stable else None

        return e2e.wait_for(same_twice, interval=0.2) or window

    def refocus(self, window):
        self.sway.swaymsg(f"[con_id={window['id']}]", "focus")
        self.focused_at[window["id"]] = time.monotonic()

    def click_last_button(self, window, guarded=False):
        """Clicks the last button of the row at the bottom right of the
        window's content, below sway's title bar, once the window's input
        guard is over, or at once when `guarded`."""
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        window = self.settled(window)
        rect, content = window["rect"], window["window_rect"]
        self.sway.click(rect["x"] + content["x"] + content["width"] - 40,
                        rect["y"] + content["y"] + content["height"] - 20)

    def screenshot(self, window, name):
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        (e2e.SCREENSHOTS / f"{name}.png").write_bytes(self.sway.screenshot(window))

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code, self.stderr.read_text())
        self.assert_no_sanitizer_report(self.stderr.read_text())


class ButtonSetTest(dialog_cases.ButtonSetCases, WaylandCase):
    pass


class InputGuardTest(dialog_cases.InputGuardCases, WaylandCase):
    pass


class CloseTest(WaylandCase):
    """The compositor asks the window to close, as its title bar's button or
    a key of its own does: the box answers as Esc does, or stays where it
    has no cancel answer."""

    def setUp(self):
        super().setUp()
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")

    def test_closing_answers_as_escape_or_is_refused(self):
        for button_type, expected in (("OK", FIRST), ("OKCANCEL", NOTHING),
                                      ("YESNOCANCEL", NOTHING), ("YESNO", "stays")):
            with self.subTest(button_type):
                self.record.unlink(missing_ok=True)
                process = self.start(f"-buttonType={button_type}", f"-caption=Close {button_type}")
                window = self.window(f"Close {button_type}")
                self.sway.swaymsg(f"[con_id={window['id']}]", "kill")
                if expected == "stays":
                    with self.assertRaises(subprocess.TimeoutExpired):
                        process.wait(timeout=1)
                    self.press(window, "Return")
                    expected = FIRST
                self.assert_ended(process)
                self.assertEqual(self.recorded(timeout=1 if expected is NOTHING else 10),
                                 expected)


class RunTest(dialog_cases.RunCases, WaylandCase):
    pass


class LostCompositorTest(WaylandCase):
    """The compositor dies under an open prompt: as on X, the prompt answers
    nothing, one line says why, and the run ends as it always does (a
    session of its own, to be killed)."""

    def test_the_prompt_answers_nothing_when_the_compositor_dies(self):
        self.write_parameters(self.command1_recording("started"), "-timeout=4294967295")
        process = self.start()
        self.window("Asklet")
        self.sway.process.kill()
        self.sway.process.wait(timeout=10)
        self.assertEqual(process.wait(timeout=10), 1)
        lines = self.stderr.read_text().splitlines()
        self.assertEqual(lines, [f"ask: the connection to the Wayland display "
                                 f"{self.sway.env['WAYLAND_DISPLAY']} was lost; its boxes "
                                 "answer nothing"])
        self.assert_nothing_started()


if __name__ == "__main__":
    unittest.main()
