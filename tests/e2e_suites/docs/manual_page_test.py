#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual page asklet(1) as man renders it: no warnings from groff, an
entry for every option, and the same options and request words as the
program's --help and HACKING.md."""

import os
import re
import subprocess
import unittest

from e2e_suites.docs.manual_page import listed_options, rendered, section

ASKLET = os.environ["ASKLET"]
PAGE = os.environ["ASKLET_MANUAL_PAGE"]
HACKING = os.path.join(os.path.dirname(__file__), "..", "..", "..", "HACKING.md")
REQUEST_WORD = re.compile(r"(?<![\w-])(--?[a-z]+|/\?|-\?)(?![\w=-])")

OPTIONS = {"-buttonType=", "-defaultButton=", "-icon=", "-text=", "-caption=", "-newline=",
           "-timeout=", "-command1=", "-command2=", "-paramFile=",
           "--check", "--ask", "--help", "-help", "-h", "--version"}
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
        text, _ = rendered(PAGE)
        self.assertEqual(listed_options(usage().splitlines()),
                         listed_options(section(text, "OPTIONS")))

    def test_help_the_page_and_hacking_name_the_same_request_words(self):
        words = {"--help", "-h", "-help", "--version", "--check", "--ask", "/?", "-?"}
        help_line = usage().split("in any letter case:\n", 1)[1].split("\n", 1)[0]
        page = " ".join(rendered(PAGE)[0].split())
        page_sentence = page.split("The request words are ", 1)[1].split(" (both", 1)[0]
        with open(HACKING, encoding="utf-8") as hacking:
            notes = " ".join(hacking.read().split())
        notes_sentence = notes.split("for the request words, ", 1)[1].split("; anywhere", 1)[0]
        for name, sentence in (("--help", help_line), ("page", page_sentence),
                               ("HACKING", notes_sentence.replace("`", " "))):
            self.assertEqual(set(REQUEST_WORD.findall(sentence)), words, name)


def usage():
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([ASKLET, "--help"], env=environment, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True, timeout=30, check=True)
    return result.stdout.decode()


if __name__ == "__main__":
    unittest.main()
