"""The cases that each display's suite runs against the GTK prompt. A suite
mixes them into its case class, which gives the display's own ways:
start(*arguments) -> process, window(title) once it is shown, shown(title),
press(window, key) with xdotool's key names ("Return", "alt+n"),
click_last_button(window), screenshot(window, name),
assert_ended(process, exit_code=0),
and `screenshot_prefix` for the names of its screenshots."""

import subprocess
import time

# The prompt holds keys and clicks back for 0.5 s after it gets the focus.
GUARD_SECONDS = 0.5


def wait_out_guard(focused_at):
    """Waits until the guard of a window that got the focus at `focused_at`
    (time.monotonic()) is over, with room for a slow machine."""
    time.sleep(max(0.0, focused_at + GUARD_SECONDS + 0.3 - time.monotonic()))


COMMANDS = ("-command1=record-args|first", "-command2=record-args|second")
FIRST, SECOND, NOTHING = ["first"], ["second"], None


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
        self.assertFalse(self.shown(caption))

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
        process = self.start("-buttonType=YESNO", "-caption=Click")
        self.click_last_button(self.window("Click"))
        self.assert_ended(process)
        self.assert_recorded(SECOND)


class RunCases:
    def test_timeout_ends_the_run_with_the_default_answer(self):
        self.write_parameters(self.command1_recording("timed out"), "-timeout=1500")
        process = self.start()
        self.window("Asklet")
        self.assert_ended(process)
        self.assert_recorded(["timed", "out"])
        self.assertFalse(self.shown("Asklet"))

    def test_a_refused_command_shows_its_box_once_the_prompt_is_answered(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}", "-timeout=60000")
        process = self.start()
        self.press(self.window("Asklet"), "Return")
        error = self.window("no-such-program")
        self.screenshot(error, f"{self.screenshot_prefix}-refused-command")
        self.press(error, "Return")
        self.assert_ended(process, exit_code=1)
        self.assertFalse(self.shown("no-such-program"))


class InputGuardCases:
    """Keys and clicks meant for another window: the prompt holds them back
    for a moment after it gets the focus; Esc and the timeout are not."""

    def setUp(self):
        super().setUp()
        self.write_parameters(*COMMANDS, "-timeout=60000")

    def assert_still_open(self, process, title):
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(timeout=GUARD_SECONDS + 0.5)
        self.assertTrue(self.shown(title))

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

    def test_escape_answers_at_once(self):
        process = self.start("-buttonType=OKCANCEL", "-caption=Escape at once")
        self.press(self.window("Escape at once"), "Escape", guarded=True)
        self.assert_ended(process)
        self.assert_nothing_started()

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
