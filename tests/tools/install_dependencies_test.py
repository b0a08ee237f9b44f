#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/install-dependencies against stand-ins for dpkg-query and apt-get:
it asks only for the purposes named, installs only what is missing, and
updates the package lists only then."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools/install-dependencies"

# dpkg-query -W -f=... NAME: installed unless NAME is in $MISSING; every
# question is written down. apt-get writes down its arguments; sudo, which a
# run by another user than root goes through, only runs it.
DPKG_QUERY = """#!/bin/sh
for name; do :; done
echo "$name" >> "$LOG_DIR/asked"
case " $MISSING " in *" $name "*) exit 1 ;; esac
printf 'ii '
"""
APT_GET = """#!/bin/sh
echo "$*" >> "$LOG_DIR/apt"
"""


class InstallDependencies(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="asklet-deps-"))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        bin_dir = self.dir / "bin"
        bin_dir.mkdir()
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET),
                           ("sudo", '#!/bin/sh\nexec "$@"\n')):
            (bin_dir / name).write_text(text)
            (bin_dir / name).chmod(0o755)
        self.path = f"{bin_dir}:{os.environ['PATH']}"

    def install(self, *purposes, missing=()):
        env = dict(os.environ, PATH=self.path, LOG_DIR=str(self.dir), MISSING=" ".join(missing))
        result = subprocess.run([str(SCRIPT), *purposes], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                timeout=60)
        asked = self.dir / "asked"
        apt = self.dir / "apt"
        return (result, set(asked.read_text().split()) if asked.exists() else set(),
                apt.read_text().splitlines() if apt.exists() else [])

    def test_each_purpose_asks_for_its_own_packages(self):
        cases = {  # purpose: (packages it asks about, packages it leaves alone)
            "demo": ({"g++", "cmake", "libgtk-3-dev"}, {"libgtest-dev", "wine", "zenity", "lintian"}),
            "test": ({"g++", "libgtk-3-dev", "libgtest-dev", "wine", "lintian"}, {"zenity", "yad"}),
            "bench": ({"g++", "libgtk-3-dev", "zenity", "yad"}, {"libgtest-dev", "wine"}),
        }
        for purpose, (asked_for, left_alone) in cases.items():
            with self.subTest(purpose):
                (self.dir / "asked").unlink(missing_ok=True)
                result, asked, apt = self.install(purpose)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(asked_for <= asked, asked)
                self.assertFalse(left_alone & asked, asked)
                self.assertEqual(apt, [], "nothing was missing")

    def test_only_the_missing_packages_are_installed_after_one_update(self):
        result, _, apt = self.install("demo", "bench", missing=("libgtk-3-dev", "yad"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(apt), 2, apt)
        self.assertRegex(apt[0], r"(^| )update$")
        self.assertRegex(apt[1], r" install .*--no-install-recommends libgtk-3-dev yad$")

    def test_no_purpose_or_an_unknown_one_is_refused_and_installs_nothing(self):
        for purposes in ((), ("demos",), ("demo", "everything")):
            with self.subTest(purposes):
                result, _, apt = self.install(*purposes, missing=("cmake",))
                self.assertEqual(result.returncode, 2)
                self.assertIn("usage:", result.stderr)
                self.assertEqual(apt, [])


if __name__ == "__main__":
    unittest.main()
