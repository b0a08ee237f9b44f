# SPDX-License-Identifier: MIT
"""The GTK prompt on GNOME Shell, headless on Wayland, run as an unprivileged
user: the dialog cases of the X and sway suites, with the Shell's own
window list, keyboard and pointer (gnome_session.py), and a look at the
countdown."""

import shutil
import unittest

from e2e_suites.posix import compositor_case, dialog_cases, gnome_session


@unittest.skipUnless(shutil.which("gnome-shell"), "GNOME Shell is not installed")
class GnomeCase(compositor_case.CompositorCase):
    screenshot_prefix = "gnome"

    @classmethod
    def open_session(cls):
        return gnome_session.GnomeShell()


class ButtonSetTest(dialog_cases.ButtonSetCases, GnomeCase):
    pass


class InputGuardTest(dialog_cases.InputGuardCases, compositor_case.HeldKeyCases, GnomeCase):
    pass


class RunTest(dialog_cases.RunCases, GnomeCase):
    pass


class OtherWindowTest(dialog_cases.OtherWindowCases, GnomeCase):
    pass


class CloseTest(compositor_case.CloseCases, GnomeCase):
    pass


class CountdownTest(compositor_case.CountdownLookCases, compositor_case.BesideGtkCases,
                    GnomeCase):
    pass


if __name__ == "__main__":
    unittest.main()
