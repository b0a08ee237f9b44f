# SPDX-License-Identifier: MIT
"""The GTK prompt as a screen reader reads it: over AT-SPI, on a private
accessibility bus in a private D-Bus session, on Xvfb and on a headless sway
(where GTK speaks Wayland, there being no X display). Its role, modal state
and name, its text short and long, its icon's name in the user's language,
its buttons with the focused and the default one, its countdown, and what
Orca says as it opens: the same cases on both displays."""

import fcntl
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
from e2e_suites.posix.wayland_test import WaylandCase

READER = pathlib.Path(__file__).with_name("atspi_reader.py")
SUPPRESSIONS = pathlib.Path(__file__).with_name("tsan-gtk.supp")
# pyatspi comes with the system's Python, which may not be the one running here.
SYSTEM_PYTHON = "/usr/bin/python3"
ORCA_TURN = os.path.join(tempfile.gettempdir(), "asklet-tests-orca.lock")


class AccessibilityBus:
    """A D-Bus session of its own in `folder` and at-spi2-core's accessibility
    bus on it, as a desktop session starts them, for the display that `env`
    names; run through `as_user`, the user of that display's clients."""

    def __init__(self, folder, env, as_user=list):
        self.as_user = as_user
        self.bus = subprocess.Popen(
            as_user(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                     f"--address=unix:path={folder}/bus"]),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = self.bus.stdout.readline().decode().strip()
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=address, HOME=folder,
                        XDG_RUNTIME_DIR=folder)
        self.launcher = subprocess.Popen(
            as_user(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]),
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        if not e2e.wait_for(lambda: subprocess.run(
                as_user(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                         "--object-path", "/org/a11y/bus", "--method",
                         "org.a11y.Bus.GetAddress"]), env=self.env,
                capture_output=True).returncode == 0):
            self.close()
            raise RuntimeError("the accessibility bus did not start")

    def read(self, reader, caption):
        """What `reader` (atspi_reader.py where the user may run it) finds."""
        result = subprocess.run(self.as_user([SYSTEM_PYTHON, str(reader), caption]),
                                env=self.env, capture_output=True, timeout=30)
        return json.loads(result.stdout or b"null")

    def close(self):
        # The launcher's bus and registry are in its process group.
        os.killpg(self.launcher.pid, 15)
        self.launcher.wait(timeout=10)
        self.bus.terminate()
        self.bus.wait(timeout=10)
        self.bus.stdout.close()


class XSession:
    """Xvfb with an accessibility bus, as an X desktop session has them."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="asklet-atspi-")
        self.server, self.display = xvfb_display.start_xvfb()
        self.accessibility = AccessibilityBus(
            self.folder, {"DISPLAY": self.display, "PATH": os.environ["PATH"]})
        self.env = self.accessibility.env
        # Orca and pyatspi on X find the bus by the root window's property.
        e2e.wait_for(lambda: "AT_SPI_BUS" in subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=self.env, capture_output=True,
            text=True).stdout)

    def close(self):
        self.accessibility.close()
        self.server.terminate()
        self.server.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)


class PromptOpening:
    """What both displays' cases share: a prompt opened by the display's
    `start` (the program with these arguments, its standard error in
    `self.stderr`), ended with the case and its standard error checked."""

    def open_prompt(self, *arguments):
        process = self.start(*arguments)
        self.addCleanup(lambda: self.assert_no_sanitizer_report(self.stderr.read_text()))
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        return process


class ScreenReaderCases:
    """What a screen reader finds of the prompt, on any display: the display's
    case gives `open_prompt` and `read` (the prompt as atspi_reader.py prints
    it)."""

    def read_once(self, caption, condition=lambda found: True):
        """The prompt as read, once `condition` holds for it."""
        found = e2e.wait_for(lambda: (lambda f: f if f and condition(f) else None)(
            self.read(caption)), timeout=20, interval=0.2)
        self.assertTrue(found, f"no accessible window named {caption!r}: "
                               f"{self.read(caption)}\n{self.stderr.read_text()}")
        return found

    def read_after_guard(self, caption):
        """The prompt as read once its guard is over. A reading walks the
        accessibles one by one, and the guard may end in the middle of one:
        the one after it sees the whole prompt as the guard left it."""
        self.read_once(caption, self.guard_over)
        return self.read_once(caption, self.guard_over)

    @staticmethod
    def focused(found):
        return [b["name"] for b in found["buttons"] if "focused" in b["states"]]

    @classmethod
    def guard_over(cls, found):
        """The focus is back, and the buttons are available."""
        return cls.focused(found) and all("sensitive" in b["states"] for b in found["buttons"])

    @staticmethod
    def read_out(found):
        """The texts a screen reader reads with the alert, in their order:
        not a title bar's caption, nor a label of something."""
        return [t["name"][:200] for t in found["texts"]
                if not t["related"] and t["name"] and t["name"] not in found["name"]]

    def test_a_short_prompt_is_a_modal_alert_read_whole(self):
        self.open_prompt("-buttonType=YESNO", "-defaultButton=2", "-caption=Backup",
                         "-text=Start the backup?")
        found = self.read_after_guard("Backup")
        self.assertEqual(found["role"], "alert")
        self.assertIn("modal", found["states"])
        # The text, then the time left; the text is no label of the alert's.
        self.assertEqual(len(self.read_out(found)), 2, self.read_out(found))
        self.assertEqual(self.read_out(found)[0], "Start the backup?")
        self.assertRegex(self.read_out(found)[1], r"^No in \d+ s$")
        self.assertIn("focusable", found["texts"][-2]["states"])
        self.assertEqual(found["icons"], ["Question"])
        self.assertEqual(sorted(b["name"] for b in found["buttons"]), ["No", "Yes"])
        self.assertEqual(self.focused(found), ["No"])
        self.assertEqual([b["name"] for b in found["buttons"] if "default" in b["states"]],
                         ["No"])
        self.assertNotIn("Close", [b["name"] for b in found["buttons"]])

    def test_a_long_text_is_read_whole_before_the_countdown_and_reached_by_keyboard(self):
        text = " ".join(f"word{i}" for i in range(4000))
        self.open_prompt("-buttonType=YESNO", "-caption=Long", f"-text={text}")
        found = self.read_after_guard("Long")
        self.assertEqual(found["role"], "alert")
        self.assertEqual(len(self.read_out(found)), 2, self.read_out(found))
        self.assertEqual(found["texts"][-2]["name"], text)
        self.assertRegex(self.read_out(found)[1], r"^Yes in \d+ s$")
        view = found["texts"][-2]
        self.assertEqual(view["role"], "static")
        # The view breaks a paragraph longer than 16 KiB at a blank.
        self.assertEqual(view["text"].split(), text.split())
        self.assertIn("focusable", view["states"])
        self.assertNotIn("editable", view["states"])
        self.assertEqual(self.focused(found), ["Yes"])
        # Tab reaches the text, and the caret goes through it to its end.
        time.sleep(1)  # the input guard
        reached = None
        for _ in range(3):
            self.type_key("Tab")
            reached = e2e.wait_for(lambda: self.read("Long")["focused_texts"], 3)
            if reached:
                break
        self.assertTrue(reached, self.read("Long"))
        self.type_key("ctrl+End")
        self.assertTrue(e2e.wait_for(
            lambda: self.read("Long")["caret"][0] >= len(view["text"]) - 1, 5),
            self.read("Long")["caret"])

    def test_the_buttons_stand_in_gtk_s_order_by_its_setting_and_answers_stay(self):
        for alternative, order in ((False, ["Cancel", "No", "Yes"]),
                                   (True, ["Yes", "No", "Cancel"])):
            with self.subTest(alternative=alternative):
                settings = self.dir / f"config-{alternative}" / "gtk-3.0"
                settings.mkdir(parents=True)
                (settings / "settings.ini").write_text(
                    f"[Settings]\ngtk-alternative-button-order={int(alternative)}\n")
                for folder in (settings.parent, settings):
                    folder.chmod(0o755)
                self.env["XDG_CONFIG_HOME"] = str(settings.parent)
                caption = f"Order {alternative}"
                process = self.open_prompt("-buttonType=YESNOCANCEL", "-defaultButton=2",
                                           f"-caption={caption}")
                found = self.read_once(caption, lambda f: self.focused(f))
                # A title bar's close button is no answer's.
                self.assertEqual([b["name"] for b in found["buttons"] if b["name"] != "Close"],
                                 order)
                self.assertEqual(self.focused(found), ["No"])
                process.kill()
                process.wait()

    def test_the_icon_is_named_in_the_user_s_language(self):
        self.use_locale("ja_JP.UTF-8")
        for icon, name in (("EXCLAMATION", "警告"), ("ERROR", "エラー"),
                           ("INFORMATION", "情報"), ("QUESTION", "質問")):
            with self.subTest(icon):
                process = self.open_prompt(f"-icon={icon}", f"-caption=Icon {icon}")
                self.assertEqual(self.read_once(f"Icon {icon}")["icons"], [name])
                process.kill()
                process.wait()

    def test_the_buttons_come_available_by_themselves_and_the_countdown_reads_on_request(self):
        self.write_parameters("-command1=record-args|first", "-timeout=6000")
        self.open_prompt("-buttonType=YESNO", "-caption=Counting")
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
        self.open_prompt("-caption=Forever")
        found = self.read_once("Forever", lambda f: self.focused(f))
        self.assertEqual([t for t in found["labels"] if t and " in " in t], [])


class OrcaCases:
    """What Orca says when the prompt opens, with its speech off and its
    debug file on. It reads the keyboard's map from an X server, even on
    Wayland: the display's case gives it one (`orca_environment`)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.orca_env = cls.orca_environment()
        except BaseException:
            cls.tearDownClass()
            raise

    def start_orca(self, name):
        """A fresh Orca for one prompt, writing to its own debug file. Orca
        kills every other Orca of its user as it starts (`--replace`), or
        refuses to start beside one: runs of the tests side by side on one
        machine take turns."""
        self.stop_orca()
        self.orca_turn = os.open(ORCA_TURN, os.O_RDONLY | os.O_CREAT, 0o644)
        self.addCleanup(self.stop_orca)
        fcntl.flock(self.orca_turn, fcntl.LOCK_EX)
        self.debug = pathlib.Path(self.accessibility.env["XDG_RUNTIME_DIR"], f"orca-{name}.txt")
        self.orca = subprocess.Popen(
            self.accessibility.as_user(["orca", "--replace", "-d", "speech",
                                        f"--debug-file={self.debug}"]),
            env=self.orca_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Orca writes this once it listens to the accessibility bus.
        if not e2e.wait_for(lambda: "ORCA: Startup complete" in self.debug_text(), 90):
            raise RuntimeError("Orca did not start: " + self.debug_text()[-2000:])

    def stop_orca(self):
        if getattr(self, "orca", None):
            self.orca.terminate()
            self.orca.wait(timeout=10)
            self.orca = None
        # The turn goes with its Orca, or with a start that failed.
        if getattr(self, "orca_turn", None) is not None:
            os.close(self.orca_turn)
            self.orca_turn = None

    def debug_text(self):
        return self.debug.read_text(errors="replace") if self.debug.exists() else ""

    def spoken(self):
        # A spoken text may hold line breaks; a voice may follow it.
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\{[^\n]*\})?\n", self.debug_text(), re.S)

    def braille(self):
        return re.findall(r"BRAILLE LINE:  '(.*?)'", self.debug_text())

    def wait_for_speech(self, said, timeout=40):
        return e2e.wait_for(lambda: any(said in line for line in self.spoken()), timeout)

    def test_orca_says_caption_text_countdown_once_and_the_focused_button(self):
        words = " ".join(f"word{i}" for i in range(3000))
        long_text = words[:words.rindex(" ", 0, 3000)]
        for text in ("Start the backup?", long_text):
            with self.subTest(len(text)):
                self.start_orca(len(text))
                # Orca lags behind the prompt on a busy machine, more so beside
                # a sanitizer: the prompt stays until Orca has read it whole, and
                # a few ticks of its countdown more.
                self.write_parameters(self.command1_recording("first"), "-timeout=60000")
                process = self.open_prompt("-buttonType=YESNO", "-caption=Backup",
                                           f"-text={text}")
                self.wait_for_speech("Yes push button.")
                time.sleep(3)
                self.assertIsNone(process.poll(), self.stderr.read_text())
                process.terminate()
                process.wait(timeout=10)
                spoken = self.spoken()
                unread = f"{spoken}\n{self.debug_text()[-1500:]}"
                # Orca may say several of them in one breath.
                speech = " | ".join(spoken)
                order = [speech.find("alert Backup."), speech.find(text),
                         speech.find(re.search(r"Yes in \d+ s", speech)[0]),
                         speech.find("Yes push button.")]
                self.assertNotIn(-1, order, unread)
                self.assertEqual(order, sorted(order), spoken)
                self.assertEqual(len(re.findall(r"Yes in \d+ s", speech)), 1, spoken)

    def test_orca_warns_once_as_the_timeout_is_about_to_answer(self):
        self.start_orca("warning")
        self.write_parameters(self.command1_recording("first"), "-timeout=31000")
        process = self.open_prompt("-buttonType=YESNO", "-defaultButton=2", "-caption=Soon",
                                   "-text=Start the backup?")
        self.assertTrue(self.wait_for_speech("No push button."), self.spoken())
        warning = "The time is nearly up: No in 10 s"
        # Orca with its speech off shows a message in braille alone.
        self.assertTrue(e2e.wait_for(lambda: warning in self.braille(), 40), self.spoken())
        self.assertIsNone(process.poll(), "the warning came after the timeout")
        self.assertEqual(process.wait(timeout=20), 0)
        self.assertEqual(len([s for s in self.braille() if "nearly up" in s]), 1, self.braille())

    def test_orca_reads_the_long_text_by_keyboard_to_its_last_line(self):
        lines = [f"Line {i} of the text, read by keyboard." for i in range(150)]
        self.start_orca("keyboard")
        self.write_parameters(self.command1_recording("first"), "-timeout=60000")
        process = self.open_prompt("-buttonType=YESNO", "-caption=Keys",
                                   "-text=" + "\\n".join(lines))
        self.assertTrue(self.wait_for_speech("Yes push button."), self.spoken())
        time.sleep(1)  # the input guard
        for _ in range(3):
            self.type_key("Tab")
            if self.wait_for_speech("Line 0 of the text", 5):
                break
        self.type_key("ctrl+End")
        self.assertTrue(self.wait_for_speech(lines[-1], 10), self.spoken()[-6:])
        self.type_key("Up")
        self.assertTrue(self.wait_for_speech(lines[-2], 10), self.spoken()[-5:])
        self.assertIsNone(process.poll())


@unittest.skipUnless(shutil.which("xprop") and os.path.exists(SYSTEM_PYTHON),
                     "needs x11-utils and the system's Python with pyatspi")
class XAccessibilityCase(PromptOpening, e2e.Case):
    """The prompt on Xvfb, with the accessibility bus of the display."""

    @classmethod
    def setUpClass(cls):
        cls.session = XSession()
        cls.accessibility = cls.session.accessibility

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    @classmethod
    def orca_environment(cls):
        return cls.session.env

    def setUp(self):
        super().setUp()
        self.env.pop("NO_AT_BRIDGE")
        self.env.update(self.session.env, GDK_BACKEND="x11")
        self.env["TSAN_OPTIONS"] += f" suppressions={SUPPRESSIONS}"
        self.stderr = self.dir / "stderr"
        self.write_parameters("-command1=record-args|first", "-timeout=60000")

    def start(self, *arguments):
        with open(self.stderr, "ab") as stderr:
            return subprocess.Popen([str(self.program), *arguments], env=self.env,
                                    stdin=subprocess.DEVNULL, stderr=stderr)

    def type_key(self, key):
        subprocess.run(["xdotool", "key", key], env=self.env, check=True, timeout=10)

    def read(self, caption):
        return self.accessibility.read(READER, caption)


@unittest.skipUnless(shutil.which("sway") and os.path.exists(SYSTEM_PYTHON),
                     "needs sway and the system's Python with pyatspi")
# With a session bus, GTK on Wayland speaks D-Bus from GLib's threads.
@e2e.skip_where_glib_dbus_is_unseen
class WaylandAccessibilityCase(PromptOpening, WaylandCase):
    """The prompt on sway, as the session's user, with an accessibility bus
    that GTK finds through the session bus."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.accessibility = AccessibilityBus(cls.session.runtime, cls.session.env,
                                                 cls.session.as_user)
        except BaseException:
            cls.session.close()
            raise
        cls.reader = cls.session.share(READER)
        cls.keymap_server = None

    @classmethod
    def tearDownClass(cls):
        if cls.keymap_server:
            cls.keymap_server.terminate()
            cls.keymap_server.wait(timeout=10)
        cls.accessibility.close()
        super().tearDownClass()

    @classmethod
    def orca_environment(cls):
        """Orca on the Wayland session, with a throwaway X server that only
        lends it the keyboard's map."""
        cls.keymap_server, display = xvfb_display.start_xvfb()
        return dict(cls.accessibility.env, WAYLAND_DISPLAY=cls.session.env["WAYLAND_DISPLAY"],
                    DISPLAY=display)

    def setUp(self):
        super().setUp()
        self.env.pop("NO_AT_BRIDGE")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.accessibility.env["DBUS_SESSION_BUS_ADDRESS"]
        self.write_parameters("-command1=record-args|first", "-timeout=60000")

    def read(self, caption):
        return self.accessibility.read(self.reader, caption)

    def use_locale(self, name):
        # The program reads its catalogues from the build tree, which the
        # session's user cannot reach where the checkout is private.
        catalogue = pathlib.Path(os.environ.get("ASKLET_BUILD_DIR", "."), "locale",
                                 name.split("_")[0], "LC_MESSAGES", "asklet.mo")
        if name != "C.UTF-8" and subprocess.run(self.session.as_user(
                ["test", "-r", str(catalogue)])).returncode != 0:
            self.skipTest(f"the session's user cannot read {catalogue}")
        super().use_locale(name)


class XScreenReaderTest(ScreenReaderCases, XAccessibilityCase):
    pass


class WaylandScreenReaderTest(ScreenReaderCases, WaylandAccessibilityCase):
    pass


@unittest.skipUnless(shutil.which("orca"), "needs Orca")
class XOrcaTest(OrcaCases, XAccessibilityCase):
    pass


@unittest.skipUnless(shutil.which("orca"), "needs Orca")
class WaylandOrcaTest(OrcaCases, WaylandAccessibilityCase):
    pass


if __name__ == "__main__":
    unittest.main()
