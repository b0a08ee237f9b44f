# SPDX-License-Identifier: MIT
"""The GTK prompt on a real X display, through Xvfb and xdotool: titles and
buttons of each button set, keys and clicks, the timeout, the failure box
after a timeout, long texts, and an X server that dies under the prompt.
Each button set's dialog is saved as a screenshot to look at."""

import json
import os
import pathlib
import re
import subprocess
import sys
import time
import unittest

from e2e_suites import xvfb_display
from e2e_suites.posix import dialog_cases, e2e
from e2e_suites.posix.dialog_cases import FIRST, NOTHING, SECOND


class Display:
    """A private X server on the first free display number."""

    def __init__(self):
        self.server, self.name = xvfb_display.start_xvfb()

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class DialogCase(e2e.Case):
    screenshot_prefix = "gtk"

    @classmethod
    def setUpClass(cls):
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        super().setUp()
        self.env["PATH"] = str(pathlib.Path(e2e.RECORDER).parent) + ":" + self.env["PATH"]
        self.env["DISPLAY"] = self.display.name
        self.env["GDK_BACKEND"] = "x11"
        suppressions = pathlib.Path(__file__).with_name("tsan-gtk.supp")
        self.env["TSAN_OPTIONS"] += f" suppressions={suppressions}"
        self.stderr = self.dir / "stderr"
        self.focused_at = {}  # window: when it got the focus, as far as known
        self.program_uid = os.geteuid()

    def start(self, *arguments):
        with open(self.stderr, "wb") as stderr:
            process = self.spawn([str(self.program), *arguments], self.env, stderr=stderr)
        # X gives the windows of a new client the numbers of an ended one.
        self.focused_at.clear()
        return process

    def spawn(self, argv, env, stdout=None, stderr=None):
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                                   stderr=stderr, start_new_session=True)
        self.addCleanup(self.end, process)
        return process

    @staticmethod
    def readable(path):
        return path

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env, timeout=10,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return result.stdout.decode().split()

    def window(self, title):
        """The visible window of exactly this title."""
        found = e2e.wait_for(lambda: self.shown(title))
        self.assertTrue(found, f"no window titled {title!r}")
        self.focused_at.setdefault(found[0], time.monotonic())
        return found[0]

    def window_or_stderr(self, title):
        """The window, or a failure that shows what the program wrote."""
        found = e2e.wait_for(lambda: self.shown(title))
        self.assertTrue(found, f"no window titled {title!r}\n{self.stderr.read_text()}")
        return found[0]

    def shown(self, title):
        return self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$")

    def focus(self, window):
        if window not in self.focused_at or not self.has_focus(window):
            self.focused_at[window] = time.monotonic()
        self.xdotool("windowfocus", window)
        self.assertTrue(e2e.wait_for(lambda: self.has_focus(window)))

    def has_focus(self, window):
        return self.xdotool("getwindowfocus") == [window]

    def press(self, window, key, guarded=False):
        """Presses the key once the window's input guard is over, or at once
        when `guarded`."""
        self.focus(window)
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window])
        self.type_key(key)

    def type_key(self, key):
        self.xdotool("key", key)

    def request_close(self, window):
        """Asks the window to close, as a window manager does for Alt+F4."""
        subprocess.run([sys.executable, str(pathlib.Path(__file__).with_name("x11_close.py")),
                        window], env=self.env, check=True, timeout=10)

    def geometry(self, window):
        """X, Y, WIDTH and HEIGHT of the window."""
        shell = " ".join(self.xdotool("getwindowgeometry", "--shell", window))
        return {k: int(v) for k, v in re.findall(r"(X|Y|WIDTH|HEIGHT)=(-?\d+)", shell)}

    def size(self, window):
        g = self.geometry(window)
        return g["WIDTH"], g["HEIGHT"]

    def refocus(self, window):
        self.focus(window)

    def click_last_button(self, window, guarded=False):
        """Clicks the last button of the row at the bottom right, once the
        window's input guard is over, or at once when `guarded`."""
        width, height = self.size(window)
        x, y = width - 40, height - 20
        self.focus(window)
        if not guarded:
            dialog_cases.wait_out_guard(self.focused_at[window])
        self.xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")

    def screenshot(self, window, name):
        e2e.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", window, str(e2e.SCREENSHOTS / f"{name}.png")],
                       env=self.env, check=True, timeout=20)

    def assert_ended(self, process, exit_code=0):
        self.assertEqual(process.wait(timeout=10), exit_code)
        self.assert_no_sanitizer_report(self.stderr.read_text())


class ButtonSetTest(dialog_cases.ButtonSetCases, DialogCase):
    def width(self, window):
        return int(dict(re.findall(r"(WIDTH)=(\d+)", " ".join(
            self.xdotool("getwindowgeometry", "--shell", window))))["WIDTH"])

    def test_japanese_shows_gtk_s_labels_whose_mnemonics_answer(self):
        widths = {}
        for locale in ("C.UTF-8", "ja_JP.UTF-8"):
            self.use_locale(locale)
            process = self.start("-buttonType=YESNOCANCEL", f"-caption={locale}", "-text=x")
            window = self.window(locale)
            widths[locale] = self.width(window)
            self.press(window, "Escape")
            self.assert_ended(process)
        # GTK's Japanese labels, "はい(_Y)" and so on, are wider than its English ones.
        self.assertGreater(widths["ja_JP.UTF-8"], widths["C.UTF-8"])
        for button_type, key, expected in (
                ("YESNOCANCEL", "alt+n", SECOND), ("OKCANCEL", "alt+o", FIRST),
                ("YESNO", "alt+y", FIRST), ("OKCANCEL", "alt+c", NOTHING)):
            with self.subTest(button_type=button_type, key=key):
                self.record.unlink(missing_ok=True)
                self.answer(button_type, 1, key, expected,
                            screenshot=f"gtk-ja-{button_type.lower()}")


class InputGuardTest(dialog_cases.InputGuardCases, DialogCase):
    def test_a_key_held_from_before_counts_once_pressed_again(self):
        self.xdotool("keydown", "Return")
        self.addCleanup(self.xdotool, "keyup", "Return")
        process = self.start("-buttonType=YESNO", "-caption=Held")
        window = self.window("Held")
        self.focus(window)
        dialog_cases.wait_out_guard(self.focused_at[window])
        self.assert_still_open(process, "Held")
        self.xdotool("keyup", "Return")
        self.assert_still_open(process, "Held")
        self.press(window, "Return")
        self.assert_ended(process)
        self.assert_recorded(FIRST)


def luminance(rgb):
    """WCAG's relative luminance of an sRGB colour of 8-bit channels."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def pixels(ppm):
    """The pixels of a binary PPM as (r, g, b) tuples."""
    header = ppm.split(maxsplit=4)
    assert header[0] == b"P6" and header[3] == b"255", header[:4]
    data = header[4]
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]


class CountdownContrastTest(DialogCase):
    """The countdown's text against the box's background, as WCAG measures
    contrast: the background the most frequent colour where the countdown
    stands, the text the colour that stands out most from it."""

    def test_the_countdown_is_legible_in_light_dark_and_high_contrast_themes(self):
        self.write_parameters(*dialog_cases.COMMANDS, "-timeout=60000")
        for theme in ("Adwaita", "Adwaita:dark", "HighContrast"):
            with self.subTest(theme):
                self.env["GTK_THEME"] = theme
                caption = f"Contrast {theme}"
                process = self.start("-buttonType=YESNO", f"-caption={caption}",
                                     "-text=" + "A line wide enough to keep the buttons away. " * 2)
                window = self.window(caption)
                dialog_cases.wait_out_guard(self.focused_at[window])
                width, height = self.size(window)
                region = subprocess.run(
                    ["import", "-window", window, "-crop",
                     f"{width * 2 // 5}x40+0+{height - 40}", "-depth", "8", "ppm:-"],
                    env=self.env, check=True, timeout=20, stdout=subprocess.PIPE).stdout
                colours = pixels(region)
                background = max(set(colours), key=colours.count)
                ratio = max(contrast(background, c) for c in colours)
                print(f"\ncountdown contrast, {theme}: {ratio:.2f}:1", file=sys.stderr)
                self.assertGreaterEqual(ratio, 4.5)
                self.end(process)


class RunTest(dialog_cases.RunCases, DialogCase):
    pass


class AskTest(dialog_cases.AskCases, DialogCase):
    pass


class OtherWindowTest(dialog_cases.OtherWindowCases, DialogCase):
    pass


class DecidedRunTest(DialogCase):
    """After a timeout the prompt is dead: when the chosen command then fails,
    only its failure box is on screen, it has the keys, and Return answers it."""

    def test_the_timed_out_prompt_gives_way_to_the_failure_box(self):
        # 0: the prompt is still being made when the run decides; 400: it is up.
        for timeout, runs in (("0", 6), ("400", 2)):
            for run in range(runs):
                with self.subTest(timeout=timeout, run=run):
                    self.write_parameters(f"-command1={self.dir}/no-such-program",
                                          f"-timeout={timeout}")
                    process = self.start()
                    try:
                        error = self.window("no-such-program")
                        # Long enough for a late prompt to map.
                        time.sleep(0.5)
                        self.assertFalse(
                            self.xdotool("search", "--onlyvisible", "--name", "^Asklet$"),
                            "the dead prompt is on screen")
                        self.assertTrue(
                            e2e.wait_for(lambda: self.xdotool("getwindowfocus") == [error], 2),
                            "the failure box does not have the keys")
                        self.xdotool("key", "Return")
                        self.assert_ended(process, exit_code=1)
                    finally:
                        self.end(process)



def write_huge_text(case, recorded):
    """A parameter file with a text of 200 MB, captioned "Huge", whose
    command1 records `recorded`; gives the text's size."""
    size = 200 << 20
    unit = b"free text " * 10_000
    with open(case.dir / "askParam.txt", "wb") as out:
        out.write(f"{case.command1_recording(recorded)}\n-caption=Huge\n-text=".encode())
        for _ in range(size // len(unit)):
            out.write(unit)
        out.write(b"\n")
    return size


@unittest.skipIf(e2e.SANITIZED, "a sanitizer's runtime needs more address space")
class LowMemoryTest(DialogCase):
    """Too little memory for the run's threads, or for the GTK box: nothing
    starts, and the run fails."""

    def test_too_little_memory_for_the_threads_starts_nothing(self):
        # 16000 KiB hold the prompt's thread and no other; 8000 KiB not one
        # thread's stack.
        for kib, neither in ((16000, False), (8000, True)):
            with self.subTest(kib=kib):
                self.record.unlink(missing_ok=True)
                self.write_parameters("-text=Asked?")
                with open(self.stderr, "wb") as stderr:
                    process = self.spawn(["prlimit", f"--as={kib << 10}", "--", str(self.program),
                                          "-timeout=600000", self.command1_recording("started")],
                                         self.env, stderr=stderr)
                self.assert_ended(process, exit_code=1)
                self.assert_nothing_started()
                self.assertEqual(neither, "ask: neither the prompt's thread nor the timeout's "
                                 "could be created, so nothing is started\n"
                                 in self.stderr.read_text(), self.stderr.read_text())

    def test_memory_that_runs_out_in_the_gtk_box_ends_the_run_with_a_message(self):
        # The 200 MB text is read (400 MiB in UTF-16), and the GTK box's
        # own copy of it cannot be made.
        write_huge_text(self, "started")
        with open(self.stderr, "wb") as stderr:
            process = self.spawn(["prlimit", "--as=700000000", "--", str(self.program),
                                  "-timeout=600000"], self.env, stderr=stderr)
        self.assertEqual(process.wait(timeout=60), 1)
        self.assertEqual("ask: not enough memory; the run ends here\n", self.stderr.read_text())
        self.assert_nothing_started()

class AccessibilityBus:
    """A private session bus with AT-SPI's bus on it, so that the boxes of a
    program started on it can be read as a screen reader reads them."""

    READER = pathlib.Path(__file__).with_name("atspi_texts.py")

    def __init__(self, case):
        self.case = case
        folder = case.dir / "bus"
        folder.mkdir()
        self.session = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={folder}/session"], stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        case.addCleanup(self._end, self.session)
        case.addCleanup(self.session.stdout.close)
        self.address = self.session.stdout.readline().decode().strip()
        self.env = {k: v for k, v in case.env.items() if k != "NO_AT_BRIDGE"}
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                          "--launch-immediately"], env=self.env,
                                         stderr=subprocess.DEVNULL)
        case.addCleanup(self._end, self.launcher)

    @staticmethod
    def _end(process):
        process.terminate()
        process.wait(timeout=10)

    @staticmethod
    def python():
        """A Python that has GObject introspection: this one, or the system's."""
        for python in (sys.executable, "/usr/bin/python3"):
            if subprocess.run([python, "-c", "import gi"], stderr=subprocess.DEVNULL).returncode == 0:
                return python
        raise unittest.SkipTest("no Python with GObject introspection (python3-gi)")

    def texts(self, title):
        """The texts of each window of this title, as AT-SPI gives them."""
        run = subprocess.run([self.python(), str(self.READER), title], env=self.env, timeout=30,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
        return json.loads(run.stdout)


class FailureBoxTextTest(DialogCase):
    """The box that says a command could not be started gives the real reason,
    as a screen reader reads it, and standard error says the same."""

    # It needs a session bus and the accessibility bridge; the terminal suite
    # runs the same failure.
    @e2e.skip_where_glib_dbus_is_unseen
    def test_a_script_that_is_not_executable_is_told_so(self):
        script = self.script_that_is_not_executable()
        self.write_parameters(f"-command1={script}", "-timeout=0")
        bus = AccessibilityBus(self)
        self.env = bus.env
        process = self.start()
        error = self.window_or_stderr("backup.sh")
        reason = ("It is not executable (chmod +x makes it a program); opened as a document, "
                  "it failed: Unable to find terminal required for application")
        texts = e2e.wait_for(lambda: bus.texts("backup.sh"))
        self.assertEqual(1, len(texts), texts)
        self.assertIn(f"“{script}” could not be started.\n{reason}", texts[0])
        self.press(error, "Return")
        self.assert_ended(process, exit_code=1)
        self.assertIn(f"ask: “{script}” could not be started. {reason}\n",
                      self.stderr.read_text())


    def test_a_command_without_a_file_is_told_as_a_blank_one_is(self):
        # A blank reaches the shell, which finds no such program; an empty
        # file part never does.
        for command, reason in ((" ", "There is no program of this name on PATH, nor such a "
                                      "file."),
                                ("|-a", "There is no file before its |.")):
            with self.subTest(command=command):
                self.write_parameters(f"-command1={command}")
                process = self.start()
                self.press(self.window("Asklet"), "Return")
                error = self.window_or_stderr(command)
                self.press(error, "Return")
                self.assert_ended(process, exit_code=1)
                self.assertIn(f"ask: “{command}” could not be started. {reason}\n",
                              self.stderr.read_text())


TEXT_UNIT = "lorem ipsum dolor sit amet, 日本語のテキスト、"
LINE_UNIT = "line\\n"


def text_of(unit, length):
    return (unit * (length // len(unit) + 1))[:length]


class LongTextTest(DialogCase):
    """However long the text, the box fits the screen (1024×768 here), its
    buttons can be reached, and it is on screen in time."""

    slowdown = 8 if e2e.SANITIZED else 1

    def test_the_box_fits_the_screen_and_maps_in_time(self):
        for name, text, limit in (
                ("10,000 characters", text_of(TEXT_UNIT, 10_000), 1.0),
                ("100,000 characters", text_of(TEXT_UNIT, 100_000), 1.0),
                ("100,000 characters without a blank", text_of("x", 100_000), 1.0),
                ("1 MB", text_of("x", 1_000_000), 3.0),
                ("1 MB of words", text_of(TEXT_UNIT, 1_000_000), 3.0),
                ("5,000 lines", LINE_UNIT * 5000, 1.0),
                ("300 lines in 2 KB", LINE_UNIT * 300, 1.0)):
            with self.subTest(name):
                self.record.unlink(missing_ok=True)
                caption = "Long text, " + name
                self.write_parameters(self.command1_recording("read"), "-timeout=60000",
                                      "-caption=" + caption, "-text=" + text)
                began = time.monotonic()
                process = self.start()
                try:
                    self.check_box(process, began, caption, limit)
                finally:
                    self.end(process)

    @unittest.skipIf(e2e.SANITIZED, "a sanitizer keeps memory of its own")
    def test_a_text_of_200_mb_costs_about_twice_its_size(self):
        # Held once in UTF-16, the file's text never beside it, and once in
        # GTK's own buffer, which takes it a piece at a time.
        size = write_huge_text(self, "read")
        usage = self.dir / "rusage"
        self.env["ASKLET_RUSAGE"] = str(usage)
        process = subprocess.Popen([str(pathlib.Path(e2e.RECORDER).with_name("rusage")),
                                    str(self.program), "-timeout=60000"], env=self.env,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(self.end, process)
        window = e2e.wait_for(lambda: self.shown("Huge"), timeout=60)
        self.assertTrue(window, "no box")
        self.click_last_button(window[0])
        self.assertEqual(process.wait(timeout=30), 0)
        self.assert_recorded(["read"])
        peak = int(usage.read_text().split()[0]) << 10
        print(f"\n200 MB text in the GTK box: peak {peak >> 20} MiB", file=sys.stderr)
        self.assertLess(peak, 3.5 * size, "peak memory")

    def check_box(self, process, began, caption, limit):
        window = e2e.wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name",
                                                   f"^{re.escape(caption)}$"), interval=0.01)
        mapped = time.monotonic() - began
        self.assertTrue(window, "no box")
        g = self.geometry(window[0])
        print(f"\n{caption}: {g['WIDTH']}x{g['HEIGHT']}, mapped after {mapped:.2f} s",
              file=sys.stderr)
        self.assertLess(mapped, limit * self.slowdown)
        self.assertTrue(0 <= g["X"] and g["X"] + g["WIDTH"] <= 1024, g)
        self.assertTrue(0 <= g["Y"] and g["Y"] + g["HEIGHT"] <= 768, g)
        if caption.endswith("10,000 characters"):
            self.screenshot(window[0], "gtk-long-text")
        self.click_last_button(window[0])
        self.assert_ended(process)
        self.assert_recorded(["read"])


    def test_page_down_scrolls_the_text_and_return_still_answers(self):
        self.write_parameters(self.command1_recording("read"), "-timeout=60000",
                              "-caption=Scroll", "-text=" + LINE_UNIT * 500 + "the end")
        process = self.start()
        window = self.window("Scroll")
        self.focus(window)
        seen = [self.steady_picture(window)]
        for _ in range(2):
            self.xdotool("key", "Next")
            self.assertTrue(e2e.wait_for(lambda: self.picture(window) != seen[-1], 5),
                            "Page Down did not scroll")
            seen.append(self.steady_picture(window))
        for page in (seen[1], seen[0]):
            self.xdotool("key", "Prior")
            # Compared once the scrolling has come to rest: on a loaded
            # machine a picture may be taken half-way.
            self.assertTrue(e2e.wait_for(lambda: self.steady_picture(window) == page, 5),
                            "Page Up did not scroll back")
        self.xdotool("key", "Return")
        self.assert_ended(process)
        self.assert_recorded(["read"])

    def picture(self, window):
        """The window but for its right edge, where the scroll bar's thumb
        changes as the text is laid out, and its row of buttons, where the
        countdown changes."""
        width, height = self.size(window)
        return subprocess.run(["import", "-window", window, "-crop",
                               f"{width - 40}x{height - 60}+0+0",
                               "ppm:-"], env=self.env, check=True, timeout=20,
                              stdout=subprocess.PIPE).stdout

    def steady_picture(self, window):
        """The window once it has been drawn and looks the same for 0.3 s."""
        previous = [self.picture(window)]

        def unchanged():
            time.sleep(0.3)
            current = self.picture(window)
            same, previous[0] = current == previous[0], current
            return same
        self.assertTrue(e2e.wait_for(unchanged, 10), "the box is never drawn whole")
        return previous[0]


class DialogGlTest(DialogCase):
    """GDK probes a new X server's GL visuals for its first client and leaves
    them on the root window (GDK_VISUALS). Asklet's dialog skips the probe,
    unless the user set GDK_GL; whatever Asklet starts, a program or a
    document's application, gets GDK_GL as the user gave it. Each run has a
    new X server."""

    def test_gl_is_off_for_the_dialog_alone(self):
        document = self.dir / "notes.txt"
        document.write_text("notes\n")
        environment = self.dir / "environment"
        self.env["ASKLET_RECORD_ENVIRONMENT"] = str(environment)
        for users_gdk_gl in (None, "legacy"):
            for command, recorded in ((e2e.RECORDER + "|program", ["program"]),
                                      (str(document), ["text", str(document)])):
                with self.subTest(users_gdk_gl=users_gdk_gl, command=command):
                    self.record.unlink(missing_ok=True)
                    environment.unlink(missing_ok=True)
                    self.env.pop("GDK_GL", None)
                    if users_gdk_gl:
                        self.env["GDK_GL"] = users_gdk_gl
                    display = Display()
                    self.addCleanup(display.close)
                    self.env["DISPLAY"] = display.name
                    self.write_parameters(f"-command1={command}", "-timeout=60000")
                    process = self.start()
                    self.press(self.window("Asklet"), "Return")
                    self.assert_ended(process)
                    self.assert_recorded(recorded)
                    probed = subprocess.run(["xprop", "-root", "GDK_VISUALS"], env=self.env,
                                            timeout=10, stdout=subprocess.PIPE, text=True)
                    self.assertEqual("not found" not in probed.stdout, bool(users_gdk_gl),
                                     probed.stdout)
                    seen = [line for line in environment.read_text().splitlines()
                            if line.startswith("GDK_GL=")]
                    self.assertEqual(seen, [f"GDK_GL={users_gdk_gl}"] if users_gdk_gl else [])


class SessionBusTest(DialogCase):
    """Started without a session bus address, as by cron with DISPLAY alone:
    the dialog starts no bus of its own (which dbus-x11's autolaunch would,
    with a second accessibility bus that takes over the display's AT_SPI_BUS),
    uses the session's bus at $XDG_RUNTIME_DIR/bus where there is one, and
    the started program gets the environment as it was given."""

    def run_prompt(self):
        display = Display()
        self.addCleanup(display.close)
        self.env["DISPLAY"] = display.name
        environment = self.dir / "environment"
        self.env["ASKLET_RECORD_ENVIRONMENT"] = str(environment)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE", "XDG_RUNTIME_DIR"):
            self.env.pop(name, None)
        return display, environment

    def root_property(self, name):
        return subprocess.run(["xprop", "-root", name], env=self.env, timeout=10,
                              stdout=subprocess.PIPE, text=True).stdout

    def test_no_bus_is_started_without_one(self):
        self.write_parameters(self.command1_recording("done"), "-timeout=1500")
        self.run_prompt()
        self.env["HOME"] = str(self.dir)  # where an autolaunched bus would keep its files
        before = set(os.listdir("/proc"))
        process = self.start()
        self.window("Asklet")
        self.assert_ended(process)
        self.assert_recorded(["done"])
        for name in ("AT_SPI_BUS", "_DBUS_SESSION_BUS_ADDRESS"):
            self.assertNotIn("=", self.root_property(name))

        def left_by_the_run(pid):
            try:
                return f"HOME={self.dir}".encode() in pathlib.Path(
                    f"/proc/{pid}/environ").read_bytes().split(b"\0")
            except OSError:
                return False
        started = set(os.listdir("/proc")) - before
        self.assertEqual([pid for pid in started if pid.isdigit() and left_by_the_run(pid)], [])

    def test_the_session_bus_in_the_runtime_folder_is_used_for_the_dialog_alone(self):
        runtime = self.dir / "runtime"
        runtime.mkdir(mode=0o700)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                f"--address=unix:path={runtime}/bus"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (bus.terminate(), bus.wait(10)))
        self.assertTrue(e2e.wait_for(lambda: (runtime / "bus").exists()))
        self.write_parameters(self.command1_recording("done"), "-timeout=60000")
        _, environment = self.run_prompt()
        self.env["XDG_RUNTIME_DIR"] = str(runtime)
        process = self.start()
        window = self.window("Asklet")

        def connected_pids():
            call = ["dbus-send", f"--bus=unix:path={runtime}/bus", "--print-reply",
                    "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus"]
            names = subprocess.run(call + ["org.freedesktop.DBus.ListNames"], timeout=10,
                                   stdout=subprocess.PIPE, text=True).stdout
            pids = set()
            for name in re.findall(r'string "(:[0-9.]+)"', names):
                reply = subprocess.run(
                    call + ["org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"],
                    timeout=10, stdout=subprocess.PIPE, text=True).stdout
                pids.update(int(pid) for pid in re.findall(r"uint32 (\d+)", reply))
            return pids
        self.assertTrue(e2e.wait_for(lambda: process.pid in connected_pids()),
                        "the dialog is not on the session's bus")
        self.press(window, "Return")
        self.assert_ended(process)
        self.assert_recorded(["done"])
        self.assertFalse([line for line in environment.read_text().splitlines()
                          if line.startswith("DBUS_SESSION_BUS_ADDRESS=")])


class LostDisplayTest(DialogCase):
    """The X server dies under an open prompt: the prompt answers nothing,
    one line says why, and the run ends as it always does."""

    @classmethod
    def setUpClass(cls):
        pass  # a display of its own for each test, to be killed

    @classmethod
    def tearDownClass(cls):
        pass

    def setUp(self):
        self.display = Display()
        self.addCleanup(lambda: self.display.server.poll() is None and self.display.close())
        super().setUp()

    def test_the_prompt_answers_nothing_when_the_display_dies(self):
        display = self.display
        self.write_parameters(self.command1_recording("started"), "-timeout=4294967295")
        process = self.start()
        self.window("Asklet")
        display.server.kill()
        display.server.wait(timeout=10)
        self.assertEqual(process.wait(timeout=10), 1)
        lines = self.stderr.read_text().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn(display.name, lines[0])
        self.assert_nothing_started()


if __name__ == "__main__":
    unittest.main()
