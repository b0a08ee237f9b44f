# SPDX-License-Identifier: MIT
"""The GTK prompt on a real Wayland compositor, a headless sway, with no X
display at all: GTK chooses Wayland by itself. The dialog is read from sway's
tree, answered by keys of a virtual keyboard and by clicks of the seat's
cursor, and each button set's dialog is saved as a screenshot. A second
sway has an Xwayland, for the guard of an X prompt there."""

import unittest

from e2e_suites.posix import compositor_case, dialog_cases, e2e, sway_session
from e2e_suites.posix.dialog_cases import FIRST


class WaylandCase(compositor_case.CompositorCase):
    screenshot_prefix = "wayland"

    @classmethod
    def open_session(cls):
        return sway_session.Sway()

    def shown(self, title):
        return [w for w in self.session.windows() if w["name"] == title]

    def window(self, title):
        """The window of exactly this title, once it has the focus: a
        floating window of the program's own application id (an X window
        has a class instead)."""
        window = super().window(title)
        if not self.session.is_x_window(window):
            self.assertEqual(window["app_id"], self.program_name)
        self.assertEqual(window["type"], "floating_con")
        return window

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

    def last_button(self, window):
        """Inside the window's content, below sway's title bar."""
        window = self.settled(window)
        rect, content = window["rect"], window["window_rect"]
        return (rect["x"] + content["x"] + content["width"] - 40,
                rect["y"] + content["y"] + content["height"] - 20)


class ButtonSetTest(dialog_cases.ButtonSetCases, WaylandCase):
    pass


class HeldFromBeforeCases:
    def test_a_key_held_from_before_counts_once_pressed_again(self):
        # Held for 3 s on a keyboard of its own, past the guard and well
        # into the compositor's auto-repeat.
        holder = self.spawn(["wtype", "-P", "Return", "-s", "3000", "-p", "Return",
                             *sway_session.KEYMAP_END], self.env)
        process = self.start("-buttonType=YESNO", "-caption=Held")
        window = self.window("Held")
        dialog_cases.wait_out_guard(self.focused_at[window["id"]])
        self.assertIsNone(holder.poll(), "the key was released too soon to tell")
        self.assert_still_open(process, "Held")
        self.assertEqual(holder.wait(timeout=10), 0)
        self.assert_still_open(process, "Held")
        self.press(window, "Return")
        self.assert_ended(process)
        self.assert_recorded(FIRST)


class InputGuardTest(dialog_cases.InputGuardCases, HeldFromBeforeCases, WaylandCase):
    pass


class XwaylandInputGuardTest(compositor_case.OnXwayland, dialog_cases.EscapeGuardCases,
                             HeldFromBeforeCases, WaylandCase):
    @classmethod
    def open_session(cls):
        return sway_session.Sway(xwayland=True)


class CloseTest(compositor_case.CloseCases, WaylandCase):
    pass


class RunTest(dialog_cases.RunCases, WaylandCase):
    pass


class AskTest(dialog_cases.AskCases, WaylandCase):
    pass


class OtherWindowTest(dialog_cases.OtherWindowCases, WaylandCase):
    pass


class LostCompositorTest(WaylandCase):
    """The compositor dies under an open prompt: as on X, the prompt answers
    nothing, one line says why, and the run ends as it always does (a
    session of its own, to be killed)."""

    def test_the_prompt_answers_nothing_when_the_compositor_dies(self):
        self.write_parameters(self.command1_recording("started"), "-timeout=4294967295")
        process = self.start()
        self.window("Asklet")
        self.session.process.kill()
        self.session.process.wait(timeout=10)
        self.assertEqual(process.wait(timeout=10), 1)
        lines = self.stderr.read_text().splitlines()
        self.assertEqual(lines, [f"ask: the connection to the Wayland display "
                                 f"{self.session.env['WAYLAND_DISPLAY']} was lost; its boxes "
                                 "answer nothing"])
        self.assert_nothing_started()


if __name__ == "__main__":
    unittest.main()
