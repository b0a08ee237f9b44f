#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every test of this build that runs an end-to-end suite (a module of
e2e_suites, or a Wine desktop for them) carries the label e2e, which the
unit preset leaves out; no other test does."""

import json
import os
import subprocess
import unittest


def registered_tests():
    listing = subprocess.run([os.environ["CTEST_COMMAND"], "--show-only=json-v1"],
                             cwd=os.environ["ASKLET_BUILD_DIR"], check=True,
                             stdout=subprocess.PIPE, timeout=60).stdout
    for test in json.loads(listing)["tests"]:
        labels = next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"),
                      [])
        yield test["name"], " ".join(test.get("command", [])), labels


class EndToEndLabels(unittest.TestCase):
    def test_end_to_end_suites_and_only_they_are_labelled_e2e(self):
        suites = 0
        for name, command, labels in registered_tests():
            with self.subTest(name):
                runs_a_suite = "e2e_suites." in command
                suites += runs_a_suite
                self.assertEqual("e2e" in labels, runs_a_suite, command)
        self.assertGreater(suites, 0, "no end-to-end suite registered")


if __name__ == "__main__":
    unittest.main()
