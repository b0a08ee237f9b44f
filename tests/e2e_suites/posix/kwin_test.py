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


class XwaylandInputGuardTest(compositor_case.OnXwayland, dialog_cases.EscapeGuardCases,
                             compositor_case.HeldKeyCases, KWinCase):
    @classmethod
    def open_session(cls):
        return kwin_session.KWin(xwayland=True)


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
