#!/usr/bin/env python3
"""The manual page asklet(1) as man renders it: no warnings from groff, an
entry for every option, and the same options as the program's --help."""

import os
import subprocess
import unittest

from e2e_suites.docs.manual_page import listed_options, rendered, section

ASKLET = os.environ["ASKLET"]
PAGE = os.environ["ASKLET_MANUAL_PAGE"]

OPTIONS = {"-buttonType=", "-defaultButton=", "-icon=", "-text=", "-caption=", "-newline=",
           "-timeout=", "-command1=", "-command2=", "-paramFile=",
           "--check", "--help", "-help", "-h", "--version"}
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "PARAMETER FILE", "COMMANDS",
            "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"]


class ManualPage(unittest.TestCase):
    def test_renders_without_warnings(self):
        # The check that Debian's package checker makes.
        _, warnings = rendered(PAGE, "--warnings", "-E", "UTF-8", "-Tutf8", "-Z")
        self.assertEqual(warnings, "")

    def test_has_every_section_and_an_entry_for_every_option(self):
        text, _ = rendered(PAGE)
        headings = [line for line in text.splitlines() if line and not line[0].isspace()]
        self.assertEqual(headings[1:-1], SECTIONS)
        self.assertEqual(listed_options(section(text, "OPTIONS")), OPTIONS)

    def test_help_lists_the_options_of_the_page(self):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([ASKLET, "--help"], env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        text, _ = rendered(PAGE)
        self.assertEqual(listed_options(result.stdout.decode().splitlines()),
                         listed_options(section(text, "OPTIONS")))


if __name__ == "__main__":
    unittest.main()
