"""The GTK prompt as a screen reader reads it: over AT-SPI, on a private
accessibility bus in a private D-Bus session, on Xvfb. Its role, modal state
and name, its text short and long, its icon's name in the user's language,
its buttons with the focused and the default one, and its countdown."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from e2e_suites import xvfb_display
from e2e_suites.posix import e2e

READER = pathlib.Path(__file__).with_name("atspi_reader.py")
SUPPRESSIONS = pathlib.Path(__file__).with_name("tsan-gtk.supp")
# pyatspi comes with the system's Python, which may not be the one running here.
SYSTEM_PYTHON = "/usr/bin/python3"


class AccessibilityBus:
    """Xvfb, a D-Bus session of its own and at-spi2-core's accessibility bus
    on it, as a desktop session starts them."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="asklet-atspi-")
        self.server, self.display = xvfb_display.start_xvfb()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={self.folder}/bus"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = self.bus.stdout.readline().decode().strip()
        self.env = {"DISPLAY": self.display, "DBUS_SESSION_BUS_ADDRESS": address,
                    "HOME": self.folder, "XDG_RUNTIME_DIR": self.folder,
                    "PATH": os.environ["PATH"]}
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        e2e.wait_for(lambda: "AT_SPI_BUS" in subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=self.env, capture_output=True,
            text=True).stdout)

    def read(self, caption):
        result = subprocess.run([SYSTEM_PYTHON, str(READER), caption], env=self.env,
                                capture_output=True, timeout=30)
        return json.loads(result.stdout or b"null")

    def close(self):
        # The launcher's bus and registry are in its process group.
        os.killpg(self.launcher.pid, 15)
        self.launcher.wait(timeout=10)
        self.bus.terminate()
        self.bus.wait(timeout=10)
        self.server.terminate()
        self.server.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)


@unittest.skipUnless(shutil.which("xprop") and os.path.exists(SYSTEM_PYTHON),
                     "needs x11-utils and the system's Python with pyatspi")
class ScreenReaderTest(e2e.Case):
    @classmethod
    def setUpClass(cls):
        cls.session = AccessibilityBus()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        super().setUp()
        self.env.pop("NO_AT_BRIDGE")
        self.env.update(self.session.env, GDK_BACKEND="x11")
        self.env["TSAN_OPTIONS"] += f" suppressions={SUPPRESSIONS}"
        self.stderr = self.dir / "stderr"
        self.write_parameters("-command1=record-args|first", "-timeout=60000")

    def start(self, *arguments):
        with open(self.stderr, "ab") as stderr:
            process = subprocess.Popen([str(self.program), *arguments], env=self.env,
                                       stdin=subprocess.DEVNULL, stderr=stderr)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        self.addCleanup(lambda: self.assert_no_sanitizer_report(self.stderr.read_text()))
        return process

    def read_once(self, caption, condition=lambda found: True):
        """The prompt as read, once `condition` holds for it."""
        found = e2e.wait_for(lambda: (lambda f: f if f and condition(f) else None)(
            self.session.read(caption)), timeout=20, interval=0.2)
        self.assertTrue(found, f"no accessible window named {caption!r}: "
                               f"{self.session.read(caption)}\n{self.stderr.read_text()}")
        return found

    @staticmethod
    def focused(found):
        return [b["name"] for b in found["buttons"] if "focused" in b["states"]]

    def test_a_short_prompt_is_a_modal_alert_read_whole(self):
        self.start("-buttonType=YESNO", "-defaultButton=2", "-caption=Backup",
                   "-text=Start the backup?")
        found = self.read_once("Backup", lambda f: self.focused(f))
        self.assertEqual(found["role"], "alert")
        self.assertIn("modal", found["states"])
        self.assertEqual(found["description"], "Start the backup?")
        self.assertIn("Start the backup?", found["labels"])
        self.assertEqual(found["icons"], ["Question"])
        self.assertEqual([b["name"] for b in found["buttons"]], ["Yes", "No"])
        self.assertEqual(self.focused(found), ["No"])
        self.assertEqual([b["name"] for b in found["buttons"] if "default" in b["states"]],
                         ["No"])
        self.assertNotIn("Close", [b["name"] for b in found["buttons"]])

    def test_a_long_text_is_the_alert_s_description_and_whole_in_its_view(self):
        text = " ".join(f"word{i}" for i in range(4000))
        self.start("-caption=Long", f"-text={text}")
        found = self.read_once("Long", lambda f: self.focused(f))
        self.assertEqual(found["role"], "alert")
        self.assertTrue(text.startswith(found["description"].rstrip("…")))
        self.assertGreater(len(found["description"]), 100)
        # The view breaks a paragraph longer than 16 KiB at a blank.
        self.assertEqual(found["described_by"]["role"], "text")
        self.assertEqual(found["described_by"]["text"].split(), text.split())
        self.assertEqual(self.focused(found), ["OK"])

    def test_the_icon_is_named_in_the_user_s_language(self):
        self.use_locale("ja_JP.UTF-8")
        for icon, name in (("EXCLAMATION", "警告"), ("ERROR", "エラー"),
                           ("INFORMATION", "情報"), ("QUESTION", "質問")):
            with self.subTest(icon):
                process = self.start(f"-icon={icon}", f"-caption=Icon {icon}")
                self.assertEqual(self.read_once(f"Icon {icon}")["icons"], [name])
                process.kill()
                process.wait()

    def test_the_buttons_come_available_by_themselves_and_the_countdown_reads_on_request(self):
        self.write_parameters("-command1=record-args|first", "-timeout=6000")
        self.start("-buttonType=YESNO", "-caption=Counting")
        first = self.read_once("Counting", lambda f: self.focused(f))
        self.assertTrue(all("sensitive" in b["states"] for b in first["buttons"]))
        countdown = [t for t in first["labels"] if t and " in " in t]
        self.assertRegex(countdown[0], r"^Yes in [1-6] s$")
        time.sleep(1.5)
        later = [t for t in self.read_once("Counting")["labels"] if t and " in " in t]
        self.assertLess(int(re.findall(r"\d+", later[0])[0]),
                        int(re.findall(r"\d+", countdown[0])[0]))

    def test_the_infinite_timeout_shows_no_countdown(self):
        self.write_parameters("-command1=record-args|first", "-timeout=4294967295")
        self.start("-caption=Forever")
        found = self.read_once("Forever", lambda f: self.focused(f))
        self.assertEqual([t for t in found["labels"] if t and " in " in t], [])



@unittest.skipUnless(shutil.which("orca") and shutil.which("xprop"), "needs Orca and x11-utils")
class OrcaTest(e2e.Case):
    """What Orca says when the prompt opens, with its speech off and its
    debug file on (it still needs an X server for its keymap)."""

    @classmethod
    def setUpClass(cls):
        cls.session = AccessibilityBus()
        cls.debug = pathlib.Path(cls.session.folder, "orca-debug.txt")
        cls.orca = subprocess.Popen(["orca", "--replace", "-d", "speech",
                                     f"--debug-file={cls.debug}"], env=cls.session.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not e2e.wait_for(lambda: cls.debug.exists() and cls.debug.stat().st_size, 30):
            raise unittest.SkipTest("Orca did not start")
        time.sleep(5)  # it goes on starting after its first words in the file

    @classmethod
    def tearDownClass(cls):
        cls.orca.terminate()
        cls.orca.wait(timeout=10)
        cls.session.close()

    @classmethod
    def spoken_text(cls):
        return cls.debug.read_text(errors="replace") if cls.debug.exists() else ""

    def spoken_since(self, offset):
        return re.findall(r"SPEECH OUTPUT: '(.*?)'", self.spoken_text()[offset:])

    def setUp(self):
        super().setUp()
        self.env.pop("NO_AT_BRIDGE")
        self.env.update(self.session.env)
        self.env["TSAN_OPTIONS"] += f" suppressions={SUPPRESSIONS}"

    def test_orca_says_caption_text_countdown_once_and_the_focused_button(self):
        long_text = " ".join(f"word{i}" for i in range(3000))
        for text, said in (("Start the backup?", "Start the backup?"),
                           (long_text, "word0 word1 word2")):
            with self.subTest(len(text)):
                # Orca lags behind the prompt on a busy machine, more so beside
                # a sanitizer: the prompt stays long enough for it to catch up.
                self.write_parameters(self.command1_recording("first"), "-timeout=8000")
                offset = len(self.spoken_text())
                process = subprocess.Popen(
                    [str(self.program), "-buttonType=YESNO", "-caption=Backup", f"-text={text}"],
                    env=self.env, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)
                stderr = process.communicate(timeout=30)[1].decode(errors="replace")
                self.assertEqual(process.returncode, 0, stderr)
                self.assert_no_sanitizer_report(stderr)
                e2e.wait_for(lambda: "Yes push button." in self.spoken_since(offset), 10)
                spoken = self.spoken_since(offset)
                self.assertIn("alert Backup.", spoken)
                self.assertTrue([line for line in spoken if said in line], spoken)
                self.assertIn("Yes push button.", spoken)
                self.assertEqual(len([line for line in spoken if " in " in line and
                                      line.endswith(" s.")]), 1, spoken)


if __name__ == "__main__":
    unittest.main()
