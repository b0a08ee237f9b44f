# SPDX-License-Identifier: MIT
"""The GTK prompt on KWin on Wayland (kwin_wayland --virtual), run as an
unprivileged user: the dialog cases of the X and sway suites, with KWin's
own window list, keyboard and pointer (kwin_session.py), and a look at the
countdown; and an X prompt on KWin's Xwayland beside Wayland windows."""

import shutil
import unittest

from e2e_suites.posix import compositor_case, dialog_cases, kwin_session


@unittest.skipUnless(shutil.which("kwin_wayland"), "KWin is not installed")
class KWinCase(compositor_case.CompositorCase):
    screenshot_prefix = "kwin"

    @classmethod
    def open_session(cls):
        return kwin_session.KWin()


class ButtonSetTest(dialog_cases.ButtonSetCases, KWinCase):
    pass


class InputGuardTest(dialog_cases.InputGuardCases, compositor_case.HeldKeyCases, KWinCase):
    pass


class XwaylandCase(KWinCase):
    """The prompt on X (GDK_BACKEND=x11) through KWin's Xwayland, as a
    program of its own may choose, while the other windows are Wayland's."""

    @classmethod
    def open_session(cls):
        return kwin_session.KWin(xwayland=True)

    def setUp(self):
        super().setUp()
        self.prompt_env = dict(self.env, DISPLAY=self.session.x_display, GDK_BACKEND="x11")

    def window(self, title):
        window = super().window(title)
        self.assertTrue(window["x11"], f"not an X window: {window}")
        return window


class XwaylandInputGuardTest(dialog_cases.EscapeGuardCases, compositor_case.HeldKeyCases,
                             XwaylandCase):
    pass


class RunTest(dialog_cases.RunCases, KWinCase):
    pass


class OtherWindowTest(dialog_cases.OtherWindowCases, KWinCase):
    pass


class CloseTest(compositor_case.CloseCases, KWinCase):
    pass


class LookTest(compositor_case.CountdownLookCases, compositor_case.BesideGtkCases, KWinCase):
    def test_every_box_draws_its_own_title_bar(self):
        """KWin's own title bar has a close button, which a box that cannot
        be closed must not show: every box draws GTK's, so that boxes side
        by side look alike (closing them: CloseTest)."""
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for button_type in ("YESNO", "OKCANCEL", "YESNOCANCEL", "OK"):
            with self.subTest(button_type):
                self.start(f"-buttonType={button_type}", f"-caption=Frame {button_type}")
                window = self.window(f"Frame {button_type}")
                self.assertEqual(window["server_frame"], 0, window)


if __name__ == "__main__":
    unittest.main()
