#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The README's recipes as a user copies them: each crontab line alone, the
X one run as cron runs it on an X display; the systemd units as systemd
reads them, and the service run by a systemd user instance of its own, where
the command that Asklet starts outlives Asklet."""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import tempfile
import textwrap
import unittest

from e2e_suites.docs.readme import blocks, part
from e2e_suites.posix import e2e
from e2e_suites.xvfb_display import start_xvfb

# A crontab line: five time fields, then the command.
CRONTAB_LINE = re.compile(r"^(\S+ ){5}(.+)$")
SYSTEMD = "/lib/systemd/systemd"


def unit_files():
    """The unit files of the timer recipe, by the path each names in its
    first line: {"backup-ask.service": text, ...}."""
    units = {}
    for block in blocks("### A systemd timer", "ini"):
        first, text = block.split("\n", 1)
        name = re.fullmatch(r"# ~/\.config/systemd/user/(\S+)", first)
        assert name, f"a unit block names no file: {first}"
        units[name.group(1)] = text
    return units


class Recipe(e2e.Case):
    def make_launcher(self, *lines):
        """~/.local/bin/backup-ask of a home of the case's own, with its
        parameter file; the home is returned."""
        home = self.dir / "home"
        (home / ".local/bin").mkdir(parents=True)
        (home / ".local/bin/backup-ask").symlink_to(e2e.ASKLET)
        (home / ".local/bin/backup-askParam.txt").write_text("\n".join(lines) + "\n")
        return home

    def start_display(self):
        server, display = start_xvfb()
        self.addCleanup(self.end, server)
        return display


class Crontab(Recipe):
    def test_each_block_is_one_line_for_one_kind_of_session(self):
        lines = [block.strip() for block in blocks("### Every evening from cron", "text")]
        self.assertEqual(len(lines), 2, lines)
        for line, display in zip(lines, ("DISPLAY=", "WAYLAND_DISPLAY=")):
            self.assertNotIn("\n", line)
            entry = CRONTAB_LINE.match(line)
            self.assertTrue(entry, line)
            words = shlex.split(entry.group(2))
            self.assertTrue(words[0].startswith(display), line)
            self.assertEqual(words[-1], "$HOME/.local/bin/backup-ask")
            self.assertTrue(all("=" in word for word in words[:-1]), line)
        self.assertNotIn("WAYLAND_DISPLAY", lines[0])
        self.assertNotIn("DISPLAY=:", lines[1])

    def test_x_line_asks_on_the_display_and_starts_the_timeout_answer(self):
        display = self.start_display()
        home = self.make_launcher("-caption=Backup", "-timeout=1000",
                                  self.command1_recording("backup"))
        line = blocks("### Every evening from cron", "text")[0].strip()
        command = CRONTAB_LINE.match(line).group(2).replace("DISPLAY=:0", f"DISPLAY={display}")
        # cron's environment: HOME, the shell and a short PATH, nothing else.
        cron = {"HOME": str(home), "SHELL": "/bin/sh", "PATH": "/usr/bin:/bin",
                "LOGNAME": "root", "ASKLET_RECORD": str(self.record)}
        # The tests' own: where a sanitizer writes, and the GTK libraries'
        # reports it leaves out.
        cron.update({k: v for k, v in self.env.items() if k.endswith("SAN_OPTIONS")})
        suppressions = pathlib.Path(e2e.__file__).with_name("tsan-gtk.supp")
        cron["TSAN_OPTIONS"] += f" suppressions={suppressions}"
        ran = subprocess.run(["/bin/sh", "-c", command], env=cron, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             start_new_session=True, timeout=30)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assert_recorded(["backup"])

    def test_recipes_tell_what_happens_without_an_answer(self):
        recipes = part("## Recipes")
        self.assertIn("waits 5 seconds; then the preselected button's answer counts", recipes)


@unittest.skipIf(e2e.SANITIZER, "the service gets systemd's environment, without the "
                                "sanitizer's options that leave out the libraries' own reports")
class SystemdTimer(Recipe):
    def setUp(self):
        super().setUp()
        self.home = self.make_launcher(
            "-caption=Backup", "-timeout=300",
            f"-command1=sh|-c 'sleep 2; echo survived > {self.dir}/backup-ran'")
        self.units = self.home / ".config/systemd/user"
        self.units.mkdir(parents=True)
        for name, text in unit_files().items():
            (self.units / name).write_text(text)

    @unittest.skipUnless(shutil.which("systemd-analyze"), "no systemd-analyze")
    def test_units_are_valid(self):
        self.assertEqual(set(unit_files()), {"backup-ask.service", "backup-ask.timer"})
        runtime = tempfile.mkdtemp(prefix="asklet-runtime-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        checked = subprocess.run(
            ["systemd-analyze", "--user", "verify", *sorted(map(str, self.units.iterdir()))],
            env={**self.env, "HOME": str(self.home), "XDG_RUNTIME_DIR": runtime},
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))
        self.assertIn("KillMode=process", unit_files()["backup-ask.service"])

    def run_service(self):
        """Starts the service in a systemd user instance of its own, in a mount
        namespace whose /run is its own, on an X display imported into it as
        the README says; whether the started command ran to its end."""
        display = self.start_display()
        script = textwrap.dedent(f"""\
            mount -t tmpfs tmpfs /run
            mkdir -p /run/systemd/system "$XDG_RUNTIME_DIR"
            chmod 700 "$XDG_RUNTIME_DIR"
            {SYSTEMD} --user >"{self.dir}/systemd.log" 2>&1 &
            for _ in $(seq 50); do
              systemctl --user is-system-running >/dev/null 2>&1 && break
              sleep 0.2
            done
            DISPLAY={display} systemctl --user import-environment DISPLAY
            systemctl --user start backup-ask.service
            started=$?
            sleep 3
            systemctl --user exit
            exit $started
            """)
        ran = subprocess.run(["unshare", "--mount", "--fork", "sh", "-c", script],
                             env={**self.env, "HOME": str(self.home),
                                  "XDG_CONFIG_HOME": str(self.home / ".config"),
                                  "XDG_RUNTIME_DIR": "/run/user/0"},
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertEqual(ran.returncode, 0,
                         ran.stdout + (self.dir / "systemd.log").read_text(errors="replace"))
        return (self.dir / "backup-ran").exists()

    @unittest.skipUnless(os.geteuid() == 0 and os.path.exists(SYSTEMD) and shutil.which("unshare"),
                         "a systemd user instance of its own needs root's mounts")
    def test_started_command_outlives_asklet_in_the_service_and_not_without_its_kill_mode(self):
        self.assertTrue(self.run_service(), "the service's started command was killed")
        service = self.units / "backup-ask.service"
        service.write_text(service.read_text().replace("KillMode=process\n", ""))
        (self.dir / "backup-ran").unlink()
        self.assertFalse(self.run_service(),
                         "without KillMode=process the command survived: the test proves nothing")


if __name__ == "__main__":
    unittest.main()
