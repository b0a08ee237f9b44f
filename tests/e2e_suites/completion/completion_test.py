#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Shell completion as `cmake --install` lays it out: bash-completion loads it
by the command's name, zsh finds it on its fpath (typed with Tab in tmux),
fish in its vendor folder; each offers the options and request words that
--help names, and the values of the button sets, icons and preselected
buttons."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from e2e_suites.docs.manual_page import listed_options

ASKLET = os.environ["ASKLET"]
BUILD = os.environ["ASKLET_BUILD_DIR"]
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

# What a completion offers for a word: (the command line so far, the
# completions, which the shells give as whole words).
VALUE_CASES = [
    ("asklet -buttonType=YES", {"-buttonType=YESNO", "-buttonType=YESNOCANCEL"}),
    ("asklet --ask -icon=e", {"-icon=ERROR", "-icon=EXCLAMATION"}),
    ("asklet -defaultButton=", {"-defaultButton=1", "-defaultButton=2", "-defaultButton=3"}),
    ("asklet -text=a --a", set()),  # a request word only as the first argument
    ("asklet --ask -com", set()),  # a script's question starts no command
    ("asklet --help -", set()),
]


def usage():
    result = subprocess.run([ASKLET, "--help"], stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=30, check=True)
    return result.stdout.decode()


def help_words():
    """The options and the POSIX request words that --help names."""
    text = usage()
    requests = text.split("in any letter case:\n", 1)[1].split(";", 1)[0].split()
    return listed_options(text.splitlines()) | set(requests)


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="asklet-completion-")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix],
                       stdout=subprocess.DEVNULL, check=True, timeout=60)
        cls.share = os.path.join(cls.prefix, "share")
        # The installed program on the path, as fish loads completion only
        # for a command it finds; a home of its own, without the user's files.
        cls.home = os.path.join(cls.prefix, "home")
        os.mkdir(cls.home)
        cls.environment = dict(os.environ, XDG_DATA_DIRS=cls.share, HOME=cls.home,
                               PATH=os.path.join(cls.prefix, "bin") + ":" + os.environ["PATH"])
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            cls.environment.pop(variable, None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    # bash: loaded on first use from XDG_DATA_DIRS, then asked as Tab asks.
    def bash(self, script):
        result = subprocess.run(
            ["bash", "--norc", "--noprofile", "-c",
             f"source {BASH_COMPLETION}; __load_completion asklet; {script}"],
            env=self.environment, capture_output=True, timeout=30, check=True)
        return result.stdout.decode()

    def bash_offers(self, line):
        # bash's word breaks hold "=": it replaces what follows it alone.
        out = self.bash(f"COMP_LINE='{line}'; COMP_POINT=${{#COMP_LINE}}; _asklet; "
                        "printf '%s\\n' \"${COMPREPLY[@]}\"")
        offered = {word for word in out.splitlines() if word}
        current = line.rsplit(" ", 1)[1]
        if "=" in current:
            offered = {current.split("=", 1)[0] + "=" + word for word in offered}
        return offered

    def test_bash_loads_it_by_name_and_offers_what_help_names(self):
        self.assertEqual(self.bash("complete -p asklet").strip(), "complete -F _asklet asklet")
        self.assertEqual(self.bash_offers("asklet "), help_words())
        for line, expected in VALUE_CASES:
            with self.subTest(line):
                self.assertEqual(self.bash_offers(line), expected)

    def test_fish_finds_it_and_offers_what_help_names(self):
        def offered(line):
            result = subprocess.run(["fish", "-c", f"complete -C'{line}'"],
                                    env=self.environment, capture_output=True, timeout=30, check=True)
            return {word.split("\t")[0] for word in result.stdout.decode().splitlines() if word}

        self.assertEqual(offered("asklet "), help_words())
        for line, expected in VALUE_CASES:
            with self.subTest(line):
                self.assertEqual(offered(line), expected)

    def test_zsh_completes_on_tab(self):
        socket = f"asklet-completion-{os.getpid()}"
        folder = os.path.join(self.share, "zsh", "site-functions")
        self.assertTrue(os.path.exists(os.path.join(folder, "_asklet")))
        tmux = ["tmux", "-L", socket]
        subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-x", "200", "-y", "50",
                               "env", "-i", f"PATH={self.environment['PATH']}", "TERM=screen",
                               "zsh", "-f"], check=True, timeout=30)
        try:
            def typed(keys, *, literal=True):
                subprocess.run(tmux + ["send-keys"] + (["-l"] if literal else []) + ["--", keys],
                               check=True, timeout=30)

            def screen():
                return subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True,
                                      check=True, timeout=30).stdout.decode()

            def wait_for(pattern):
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline:
                    text = screen()
                    if re.search(pattern, text, re.M):
                        return text
                    time.sleep(0.1)
                self.fail(f"no {pattern!r} on the screen:\n{screen()}")

            typed(f"fpath=({folder} $fpath); autoload -U compinit; compinit -u -D; "
                  "PS1='> '; clear")
            typed("Enter", literal=False)
            wait_for(r"^>\s*$")
            typed("asklet -buttonType=YESNOC")
            typed("Tab", literal=False)
            wait_for(r"^> asklet -buttonType=YESNOCANCEL\s*$")
            typed("--ask -ic")
            typed("Tab", literal=False)
            wait_for(r"^> asklet -buttonType=YESNOCANCEL --ask -icon=\s*$")
            typed("er")
            typed("Tab", literal=False)
            wait_for(r"-icon=ERROR\s*$")
        finally:
            subprocess.run(tmux + ["kill-server"], timeout=30)


if __name__ == "__main__":
    unittest.main()
