# SPDX-License-Identifier: MIT
"""asklet.exe under Wine, driven as a person would: the robot reads and
answers its message boxes, the recorder stands in for the started programs.

Needs the desktop of wine_session.py (its state file in ASKLET_WINE_STATE)
and the three programs in ASKLET_EXE, ROBOT_EXE and RECORDER_EXE.
"""
import json
import os
import re
import resource
import shutil
import subprocess
import tempfile
import time
import unittest

from e2e_suites.messages import PARSE_FAILED, READ_FAILED
from e2e_suites.win32.wine_session import wine_environment

# For a box to open or close, a window to appear: well under a second as a
# rule, yet a loaded machine stalls Wine now and then for over 15 s.
ROBOT_WAIT_MS = 45000
RUN_WAIT = 60  # seconds for one run of asklet.exe
RECORD_WAIT = 15  # seconds for a started program to record itself
QUIET_WAIT = 2  # seconds after a run in which no program may start
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples")


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


# Windows refuses ReadFile on a range that another handle has locked
# (ERROR_LOCK_VIOLATION); Wine 8 does not, so that case cannot fail here.
WINE_REFUSES_LOCKED_READS = False


class Desktop:
    """The shared Wine desktop and the robot on it."""

    def __init__(self):
        with open(os.environ["ASKLET_WINE_STATE"]) as source:
            self.state = json.load(source)
        self.env = wine_environment(self.state["prefix"], self.state["display"])

    def wine(self, *arguments, cwd=None, memory_limit=None, env=None,
             stderr=subprocess.DEVNULL):
        """Starts a Windows program; with `memory_limit`, it and the programs
        that it starts have that many bytes of memory at most. (Wine reserves
        its address space at start and commits memory within it, so only the
        limit on writable data counts what a program allocates.)"""
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_DATA, (memory_limit, memory_limit))

        return subprocess.Popen(["wine", *arguments], env=dict(self.env, **(env or {})), cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=stderr,
                                preexec_fn=limit_memory if memory_limit else None)

    def robot(self, *arguments):
        """The robot's exit code and its one line of output, parsed."""
        robot = self.wine(os.environ["ROBOT_EXE"], *arguments)
        output, _ = robot.communicate(timeout=ROBOT_WAIT_MS / 1000 + RUN_WAIT)
        line = output.decode().strip()
        return robot.returncode, json.loads(line) if line else None


class WineTestCase(unittest.TestCase):
    """A folder of its own for each test, holding the program and the
    recorder, on the shared desktop."""

    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()

    def setUp(self):
        cases = os.path.join(self.desktop.state["folder"], "cases")
        os.makedirs(cases, exist_ok=True)
        self.folder = tempfile.mkdtemp(dir=cases, prefix=self._testMethodName + "-")
        self.recorder = os.path.join(self.folder, "recorder.exe")
        shutil.copy(os.environ["RECORDER_EXE"], self.recorder)
        self.install("asklet.exe")

    def install(self, name, subfolder="", built="ASKLET_EXE"):
        """Places the program (by default the one users get) as `name`;
        later runs start this copy."""
        folder = os.path.join(self.folder, subfolder)
        os.makedirs(folder, exist_ok=True)
        self.program = os.path.join(folder, name)
        shutil.copy(os.environ[built], self.program)

    def write_parameters(self, *lines, encoding="utf-8", line_end="\n"):
        """The parameter file beside the program; a "-sig" or "utf-16"
        encoding writes a byte-order mark."""
        stem = os.path.splitext(self.program)[0]
        with open(stem + "Param.txt", "wb") as out:
            out.write("".join(line + line_end for line in lines).encode(encoding))

    def start(self, options, memory_limit=None, env=None):
        """Starts the program with `options` as its command line after its
        quoted path, as a shortcut does; finish() waits for its end."""
        command_line = f'"{windows_path(self.program)}" {options}'
        # A subtest that failed may have left the last run going.
        if getattr(self, "asklet", None):
            self.end_run(self.asklet)
        # Wine's report of a crash (the exception, a backtrace) goes here.
        self.wine_report = os.path.join(self.folder, "wine-stderr")
        with open(self.wine_report, "wb") as report:
            self.asklet = self.desktop.wine(os.environ["ROBOT_EXE"], "run", str(RUN_WAIT * 1000),
                                            command_line, cwd=self.folder,
                                            memory_limit=memory_limit, env=env, stderr=report)
        self.addCleanup(self.end_run, self.asklet)

    def end_run(self, run):
        """Ends the program if a failed test left it running, so that its box
        is not taken for the next test's."""
        if run.poll() is not None:
            return
        name = os.path.basename(self.program)
        self.desktop.wine("taskkill", "/f", "/im", name).communicate(timeout=RUN_WAIT)
        run.communicate(timeout=RUN_WAIT)

    def finish(self, exit_code=0):
        output, _ = self.asklet.communicate(timeout=RUN_WAIT + 30)
        self.assertEqual(b"", output.strip(), "asklet.exe did not end")
        if self.asklet.returncode != exit_code:
            with open(self.wine_report, errors="replace") as report:
                self.fail(f"exit code {self.asklet.returncode}, not {exit_code}; "
                          f"Wine's standard error:\n{report.read()[-20000:]}")

    def box(self):
        code, box = self.desktop.robot("box", str(ROBOT_WAIT_MS))
        self.assertEqual(0, code, "no message box opened")
        return box

    def press(self, label):
        code, _ = self.desktop.robot("press", label, str(ROBOT_WAIT_MS))
        self.assertEqual(0, code, f"could not press {label}")

    def prompt(self, options, answer):
        """Runs the program with `options`, answers its prompt with the
        button `answer` and gives the prompt as the robot saw it."""
        self.start(options)
        box = self.box()
        self.press(answer)
        self.finish()
        return box

    def text_report(self, options, exit_code=1):
        """Runs the program for a text of its own (the usage, the version,
        the report): one box captioned with the program's name and an OK
        button, pressed; nothing started. Gives the box as the robot saw it."""
        self.start(options)
        box = self.box()
        self.assertEqual(("asklet.exe", ["OK"]), (box["caption"], box["buttons"]))
        self.press("OK")
        self.finish(exit_code)
        self.assert_nothing_started()
        return box

    def close_boxes(self):
        """Answers what a failed test left open, so that the next finds none."""
        for _ in range(3):
            self.desktop.robot("press", "OK", "500")

    def assert_fits(self, box, cut):
        """The box lies on the work area; one whose text is cut leaves less
        than two lines of its font of the work area beside it, across or
        down."""
        self.assertTrue(box["fits"], "the box or a button is off the work area")
        if cut:
            self.assertLess(min(box["room"]), 2 * box["line"],
                            f"cut although {box['room']} pixels are left across and down")

    def assert_no_box(self):
        code, _ = self.desktop.robot("gone", str(ROBOT_WAIT_MS))
        self.assertEqual(0, code, "a message box stayed open")

    def records(self):
        path = os.path.splitext(self.recorder)[0] + ".log"
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as source:
            return [json.loads(line) for line in source]

    def take_record(self):
        """The one record of a started program; the next run starts afresh."""
        deadline = time.monotonic() + RECORD_WAIT
        while not self.records() and time.monotonic() < deadline:
            time.sleep(0.1)
        records = self.records()
        if records:
            os.remove(os.path.splitext(self.recorder)[0] + ".log")
        self.assertEqual(1, len(records), "the program was not started once")
        return records[0]

    def assert_nothing_started(self):
        time.sleep(QUIET_WAIT)
        self.assertEqual([], self.records())


class ParameterFile(WineTestCase):
    def test_missing_file_gives_both_messages_and_starts_nothing(self):
        self.start(f"-timeout=0 -command1={windows_path(self.recorder)}")
        expected = windows_path(os.path.splitext(self.program)[0] + "Param.txt")
        for message in (READ_FAILED, PARSE_FAILED):
            box = self.box()
            shown = {"caption": "asklet.exe", "text": message.format(expected),
                     "buttons": ["OK"], "default": "OK", "focus": "OK", "fits": True}
            self.assertEqual(shown, {key: box[key] for key in shown})
            self.press("OK")
        self.finish(exit_code=1)
        self.assert_no_box()
        self.assert_nothing_started()

    def test_error_box_leaves_a_window_of_another_program_enabled(self):
        neighbour = self.desktop.wine(os.environ["ROBOT_EXE"], "neighbour", str(ROBOT_WAIT_MS))
        try:
            self.assertEqual({"foreground": True}, json.loads(neighbour.stdout.readline()))
            self.start("-timeout=0")
            seen = neighbour.stdout.readline()
            for _ in (READ_FAILED, PARSE_FAILED):
                self.press("OK")
            self.finish(exit_code=1)
            self.assertEqual({"owned": False, "enabled": True}, json.loads(seen))
        finally:
            neighbour.communicate(timeout=ROBOT_WAIT_MS / 1000)

    def test_huge_comment_line_costs_nothing_and_a_value_too_large_is_unreadable(self):
        # A line that names no option is not kept, however long; a value
        # (two bytes for each of its characters) that cannot fit in the
        # limit is no crash.
        limit = 800 * 2**20
        self.write_parameters("-caption=huge", "-text=read")
        parameter_file = os.path.splitext(self.program)[0] + "Param.txt"
        os.truncate(parameter_file, 1200 * 2**20)  # the rest is one line of NULs
        self.start("-timeout=-1", memory_limit=limit)
        box = self.box()
        self.assertEqual(("huge", "read"), (box["caption"], box["text"]))
        self.press("OK")
        self.finish()

        self.write_parameters("-caption=huge\n-text=", line_end="")
        os.truncate(parameter_file, 1200 * 2**20)  # the NULs are the text's value
        self.start(f"-timeout=0 -command1={windows_path(self.recorder)}", memory_limit=limit)
        for message in (READ_FAILED, PARSE_FAILED):
            self.assertEqual(message.format(windows_path(parameter_file)), self.box()["text"])
            self.press("OK")
        self.finish(exit_code=1)
        self.assert_nothing_started()

    def test_folder_or_fifo_in_the_files_place_is_unreadable(self):
        parameter_file = os.path.splitext(self.program)[0] + "Param.txt"
        for kind, make in (("folder", os.mkdir), ("fifo", os.mkfifo)):
            with self.subTest(kind=kind):
                make(parameter_file)
                try:
                    self.start(f"-timeout=0 -command1={windows_path(self.recorder)}")
                    for message in (READ_FAILED, PARSE_FAILED):
                        self.assertEqual(message.format(windows_path(parameter_file)),
                                         self.box()["text"])
                        self.press("OK")
                    self.finish(exit_code=1)
                finally:
                    (os.rmdir if kind == "folder" else os.remove)(parameter_file)
        self.assert_nothing_started()

    def test_a_drive_without_its_backslash_is_never_the_working_folder_s_file(self):
        # The working folder is the case's folder, on Z:.
        with open(os.path.join(self.folder, "x.txt"), "w") as working:
            working.write("-caption=working folder\n")
        for value in ("Z:x.txt", "1:x.txt"):
            with self.subTest(value=value):
                self.start(f"-paramFile={value} -timeout=0 -command1={windows_path(self.recorder)}")
                for message in (READ_FAILED, PARSE_FAILED):
                    self.assertEqual(message.format(value), self.box()["text"])
                    self.press("OK")
                self.finish(exit_code=1)
        self.assert_nothing_started()

    def test_read_error_is_an_unreadable_file(self):
        # The process's own memory: the file opens, and its first read fails.
        memory = "Z:\\proc\\self\\mem"
        self.start(f"-paramFile={memory} -timeout=0 -command1={windows_path(self.recorder)}")
        for message in (READ_FAILED, PARSE_FAILED):
            self.assertEqual(message.format(memory), self.box()["text"])
            self.press("OK")
        self.finish(exit_code=1)
        self.assert_nothing_started()

    def test_japanese_values_in_each_encoding(self):
        encodings = [("utf-8", "\n"), ("utf-8-sig", "\r\n"), ("utf-16", "\r\n"),
                     ("utf-16-be", "\n")]
        for encoding, line_end in encodings:
            with self.subTest(encoding=encoding, line_end=repr(line_end)):
                text = "\ufeff" if encoding == "utf-16-be" else ""  # its byte-order mark
                self.write_parameters(text + "-caption=確認", "-text=保存しますか？",
                                      "-buttonType=YESNO", encoding=encoding, line_end=line_end)
                box = self.prompt("-timeout=-1", "No")
                self.assertEqual(("確認", "保存しますか？", ["Yes", "No"]),
                                 (box["caption"], box["text"], box["buttons"]))

    def test_program_in_a_japanese_folder_reads_the_file_named_after_it(self):
        self.install("確認.exe", "ツール")
        self.write_parameters("-caption=ツールの確認")
        self.assertEqual("ツールの確認", self.prompt("-timeout=-1", "OK")["caption"])

    def test_command_line_wins_and_keeps_quoted_blanks(self):
        self.write_parameters("-caption=from the file", "-text=from the file")
        box = self.prompt("-timeout=-1 -caption='二つの 単語' \"-text=not an option\"", "OK")
        self.assertEqual(("二つの 単語", "from the file"), (box["caption"], box["text"]))


class Prompt(WineTestCase):
    def test_default_text_is_japanese(self):
        self.write_parameters()
        box = self.prompt("-timeout=-1", "OK")
        self.assertEqual(("Asklet", "よろしいですか？"), (box["caption"], box["text"]))

    def test_newline_marker_becomes_line_breaks(self):
        self.write_parameters(r"-text=一行目\n二行目\n\n", r"-caption=a\nb")
        box = self.prompt("-timeout=-1", "OK")
        self.assertEqual((r"a\nb", "一行目\n二行目\n\n"), (box["caption"], box["text"]))

    def test_buttons_and_preselected_button_of_each_set(self):
        cases = [
            ("OK", 1, ["OK"], "OK"),
            ("OKCANCEL", 2, ["OK", "Cancel"], "Cancel"),
            ("YESNOCANCEL", 1, ["Yes", "No", "Cancel"], "Yes"),
            ("YESNOCANCEL", 3, ["Yes", "No", "Cancel"], "Cancel"),
            ("YESNO", 2, ["Yes", "No"], "No"),
        ]
        self.write_parameters()
        for button_type, default, buttons, preselected in cases:
            with self.subTest(button_type=button_type, default=default):
                box = self.prompt(f"-timeout=-1 -buttonType={button_type} "
                                  f"-defaultButton={default}", buttons[-1])
                self.assertEqual((buttons, preselected, preselected),
                                 (box["buttons"], box["default"], box["focus"]))


    def test_long_texts_are_cut_so_that_the_box_stays_on_screen(self):
        """A box grows with its text until its buttons leave the screen."""
        cases = [("lines", r"\n".join(f"line {n}" for n in range(100)), "Asklet"),
                 ("words", "word " * 60000, "長い題名" * 1000),
                 ("Japanese", "あ" * 300000, "Asklet"),
                 ("one word", "x" * 1000000, "Asklet")]
        recorder = windows_path(self.recorder)
        for name, text, caption in cases:
            with self.subTest(name):
                self.write_parameters(f"-text={text}", f"-caption={caption}",
                                      f"-command1={recorder}|{name}")
                box = self.prompt("-timeout=-1", "OK")
                self.assert_fits(box, cut=True)
                shown = text.replace(r"\n", "\n")
                self.assertTrue(box["text"].endswith("…"))
                self.assertTrue(shown.startswith(box["text"][:-1]))
                if len(caption) > 10:
                    self.assertTrue(box["caption"].endswith("…"))
                    self.assertTrue(caption.startswith(box["caption"][:-1]))
                self.assertEqual(name, self.take_record()["arguments"])


    def set_message_font_height(self, pixels):
        """Makes the message font `pixels` high for the programs started from
        now on, until the test ends."""
        key = "HKCU\\Control Panel\\Desktop\\WindowMetrics"
        query = self.desktop.wine("reg", "query", key, "/v", "MessageFont")
        output, _ = query.communicate(timeout=RUN_WAIT)
        font = bytes.fromhex(output.decode().split("REG_BINARY")[1].split()[0])

        def write(data):
            added = self.desktop.wine("reg", "add", key, "/v", "MessageFont", "/t", "REG_BINARY",
                                      "/d", data.hex(), "/f")
            added.communicate(timeout=RUN_WAIT)
            self.assertEqual(0, added.returncode, "could not set the message font")

        self.addCleanup(write, font)
        write((-pixels).to_bytes(4, "little", signed=True) + font[4:])  # LOGFONTW's lfHeight

    def assert_tab_texts_fit(self, texts, pixels=None):
        """Each text with tabs is whole where its box fits on the work area;
        one that is cut fills the work area."""
        if pixels:
            self.set_message_font_height(pixels)
        for text, name in texts:
            with self.subTest(font=pixels, text=name, length=len(text)):
                self.write_parameters(f"-text={text}")
                box = self.prompt("-timeout=-1", "OK")
                cut = box["text"] != text
                # A line that the box keeps whole grows by a tab stop at a
                # time: with less than one left across, it is full.
                self.assert_fits(box, cut and box["room"][0] >= box["tab"])
                if cut:
                    self.assertTrue(box["text"].endswith("…"))
                    self.assertTrue(text.startswith(box["text"][:-1]))

    def test_texts_with_tabs_are_whole_where_their_box_fits(self):
        self.assert_tab_texts_fit([("col\tcol\t" * 6, "tabs"), ("col\tcol\t" * 5, "tabs"),
                                   ("名前\t値\t" * 8, "Japanese and tabs")])

    def test_texts_with_tabs_fill_the_screen_in_a_large_font_too(self):
        """The Japanese font linked to Tahoma widens the average character
        and so the tab stops, past which Wine's DrawTextW never breaks a
        line: many short words, and tabs at a large font."""
        self.assert_tab_texts_fit([("\t".join(f"c{n}" for n in range(300)), "many tabs")])
        self.assert_tab_texts_fit([("col\tcol\t" * 6, "tabs"), ("col\tcol\t" * 5, "tabs")],
                                  pixels=28)

    def test_texts_with_tabs_stay_on_the_work_area_at_each_message_font_size(self):
        """Wine wraps a box's text in a column and widens the box to what a
        tab drew past it. Two sizes here; ASKLET_WINE_FONT_SWEEP=1 takes
        every other from 12 to 28 pixels."""
        texts = [("Name\tBackup of the documents folder\t" * 3, "three columns"),
                 ("Name\tBackup of the documents folder\t" * 7, "seven columns"),
                 ("\t".join(f"c{n}" for n in range(19)), "c0 to c18"),
                 ("abcdefghij\t" * 10, "ten columns")]
        sweep = os.environ.get("ASKLET_WINE_FONT_SWEEP") == "1"
        for pixels in range(12, 29, 2) if sweep else (16, 24):
            self.assert_tab_texts_fit(texts, pixels)

    def test_cut_keeps_a_letter_with_its_marks(self):
        # Four marks on each "e": wherever the cut falls, the box ends in a
        # whole "e" with all four, then "…".
        text = "e\u0301\u0302\u0303\u0304 " * 20000
        self.write_parameters(f"-text={text}")
        box = self.prompt("-timeout=-1", "OK")
        self.assert_fits(box, cut=True)
        shown = box["text"]
        self.assertTrue(shown.endswith("…"))
        self.assertTrue(text.startswith(shown[:-1]))
        self.assertRegex(shown[:-1], "(e\u0301\u0302\u0303\u0304 ?)+$")
        self.assertNotIn(shown[-2], "e\u0301\u0302\u0303", "a letter cut from its marks")

    def test_cut_keeps_spacing_marks_and_emoji_sequences_whole(self):
        # Without blanks, so that the cut may fall between any two characters.
        for cluster in ("\u0e01\u0e33", "\u0d9a\u0dd9", "\U0001f408\u200d\u2b1b"):
            with self.subTest(cluster=cluster):
                text = cluster * 40000
                self.write_parameters(f"-text={text}")
                shown = self.prompt("-timeout=-1", "OK")["text"]
                self.assertTrue(shown.endswith("…"))
                self.assertEqual(0, (len(shown) - 1) % len(cluster), "a cluster cut in two")
                self.assertTrue(text.startswith(shown[:-1]))

    def test_long_text_in_a_large_message_font_fills_the_screen_and_no_more(self):
        # Twice the usual height. (Wine's text column grows with the font: at
        # 32 pixels its box is wider than an 800x600 screen, whatever it shows.)
        self.set_message_font_height(24)
        text = r"\n".join(f"line {n} " + "word " * n for n in range(100))
        self.write_parameters(f"-text={text}")
        box = self.prompt("-timeout=-1", "OK")
        self.assert_fits(box, cut=True)
        self.assertTrue(box["text"].endswith("…"))
        self.assertTrue(text.replace(r"\n", "\n").startswith(box["text"][:-1]))
        self.assertGreaterEqual(box["line"], 24, "the message font was not set")


class Answers(WineTestCase):
    def test_each_answer_starts_its_command(self):
        recorder = windows_path(self.recorder)
        self.write_parameters(f'-command1={recorder}|one "二 三"', f"-command2={recorder}|two")
        cases = [("YESNOCANCEL", "Yes", 'one "二 三"'), ("YESNOCANCEL", "No", "two"),
                 ("OKCANCEL", "OK", 'one "二 三"'), ("YESNOCANCEL", "Cancel", None)]
        for button_type, answer, arguments in cases:
            with self.subTest(answer=answer):
                self.start(f"-timeout=-1 -buttonType={button_type}")
                self.press(answer)
                self.finish()
                if arguments is None:
                    self.assert_nothing_started()
                else:
                    # Shown as usual (SW_SHOWNORMAL), not hidden.
                    record = self.take_record()
                    self.assertEqual((arguments, 1), (record["arguments"], record["show"]))


class Timeout(WineTestCase):
    def test_timeout_starts_default_command_and_prompt_vanishes(self):
        self.write_parameters(f"-command2={windows_path(self.recorder)}|by default",
                              "-buttonType=YESNO", "-defaultButton=2", "-timeout=3000")
        began = time.monotonic()
        self.start("")
        self.assertEqual("No", self.box()["default"])
        self.assertEqual("by default", self.take_record()["arguments"])
        self.finish()
        self.assertGreaterEqual(time.monotonic() - began, 3.0)
        self.assert_no_box()

    def test_prompt_is_closed_before_a_failed_start_is_reported(self):
        missing = windows_path(os.path.join(self.folder, "missing.exe"))
        self.write_parameters(f"-command1={missing}", "-timeout=1000")
        self.start("")
        self.addCleanup(self.close_boxes)
        self.assertEqual("Asklet", self.box()["caption"])
        # The shell's own box about the missing file, once the timeout has run.
        deadline = time.monotonic() + ROBOT_WAIT_MS / 1000
        captions = ["Asklet"]
        while captions in (["Asklet"], []) and time.monotonic() < deadline:
            time.sleep(0.2)
            _, seen = self.desktop.robot("boxes")
            captions = seen["captions"]
        self.assertNotIn("Asklet", captions, "the dead prompt is still open")
        self.assertEqual(1, len(captions), "no box from the shell")
        self.press("OK")
        self.finish(exit_code=1)
        self.assert_no_box()


class GuardAndCountdown(WineTestCase):
    """A box that comes up while the user types elsewhere takes no keystroke
    as its answer, and the prompt tells the time left and what it then does."""

    def seconds_in(self, countdown):
        return int(re.search(r"(\d+) s", countdown).group(1))

    def test_guard_as_the_box_appears_and_as_it_is_activated_again(self):
        recorder = windows_path(self.recorder)
        self.write_parameters(f"-command1={recorder}|yes", f"-command2={recorder}|no",
                              "-buttonType=YESNOCANCEL", "-defaultButton=2", "-timeout=30000")
        began = time.monotonic()
        self.start("")
        code, seen = self.desktop.robot("guard", str(ROBOT_WAIT_MS))
        self.assertEqual(0, code, "no message box opened")
        self.assertTrue(seen["disabled"], "the buttons were enabled as the box appeared")
        self.assertGreaterEqual(seen["enabled_ms"], 300, "the buttons were enabled at once")
        self.assertTrue(seen["open"], "a Return or close request as the box appeared answered it")
        first, later = seen["countdown"]
        self.assertRegex(first, r"^No in \d+ s$")
        self.assertLessEqual(self.seconds_in(first), 30)
        self.assertLess(self.seconds_in(later), self.seconds_in(first), "the time left stood still")
        self.assertTrue(seen["disabled_again"], "activated again, the box was not guarded")
        self.assertGreaterEqual(seen["enabled_again_ms"], 300)
        self.assertTrue(seen["open_while_held"], "a key held from the guard's start answered")
        self.assertTrue(seen["answered_after_release"], "a new press after the guard answered nothing")
        self.assertEqual("no", self.take_record()["arguments"])
        self.finish()
        self.assertLess(time.monotonic() - began, 25, "answered by the timeout, not by Return")

    def test_countdown_line_tells_the_answer_or_that_nothing_starts(self):
        text = "Back up the documents folder now?"
        cases = [("-buttonType=OKCANCEL -defaultButton=1 -timeout=40000", r"^OK in (40|39) s$"),
                 ("-buttonType=YESNO -defaultButton=3 -timeout=40000",
                  r"^Closes in (40|39) s, nothing starts$"),
                 ("-buttonType=YESNOCANCEL -defaultButton=2 -timeout=7200000", r"^No in 2 h$"),
                 ("-buttonType=YESNO -timeout=-1", None)]
        self.write_parameters(f"-text={text}", "-caption=Backup")
        for options, countdown in cases:
            with self.subTest(options=options):
                self.start(options)
                box = self.box()
                self.press(box["buttons"][-1])
                self.finish()
                self.assertEqual((text, "Backup"), (box["text"], box["caption"]))
                self.assert_fits(box, cut=False)
                if countdown is None:
                    self.assertIsNone(box["countdown"])
                else:
                    self.assertRegex(box["countdown"], countdown)


class DeadPrompt(WineTestCase):
    """Once the run has decided, its prompt is on screen no more, at
    whatever stage of its life the box was: the shell's message about a
    command that cannot start never stands beside it."""

    ROUNDS = 4  # runs of each timeout in the window where the box is created
    BESIDE_WATCH_MS = 1000  # after the shell's message comes up

    def assert_alone_after_the_timeout(self, options, env=None):
        self.start(options, env=env)
        try:
            code, seen = self.desktop.robot("beside", "Asklet", str(self.BESIDE_WATCH_MS))
        finally:
            # The shell may tell of a link and of its target, one box each;
            # a dead prompt that stayed is answered too, so that the run ends.
            while self.asklet.poll() is None and self.desktop.robot("press", "OK", "1000")[0] == 0:
                pass
        self.assertEqual(0, code, "no message from the shell")
        self.assertFalse(seen["beside"], f"the dead prompt stood beside {seen['other']!r}")
        self.finish(exit_code=1)
        self.assert_no_box()

    def missing_program(self):
        return windows_path(os.path.join(self.folder, "missing.exe"))

    def test_timeout_while_the_box_is_being_created(self):
        self.write_parameters(f"-command1={self.missing_program()}")
        for _ in range(self.ROUNDS):
            for timeout in (75, 80, 85, 90, 95):
                with self.subTest(timeout=timeout):
                    self.assert_alone_after_the_timeout(f"-timeout={timeout}")

    def test_timeout_of_0_with_a_link_that_is_checked_first(self):
        text_shortcut = os.path.join(self.folder, "text.lnk")
        with open(text_shortcut, "w", encoding="utf-8") as out:
            out.write(f"{len(self.missing_program())}#{self.missing_program()}\r\n")
        code, _ = self.desktop.robot("link", windows_path(os.path.join(self.folder, "b.lnk")),
                                     windows_path(text_shortcut), "")
        self.assertEqual(0, code, "could not save the shell link")
        self.write_parameters(f"-command1={windows_path(os.path.join(self.folder, 'b.lnk'))}")
        for run in range(3 * self.ROUNDS):
            with self.subTest(run=run):
                self.assert_alone_after_the_timeout("-timeout=0")

    def test_timeout_in_each_stage_of_the_box(self):
        # The test build holds the box in the stage for 400 ms; the timeout
        # falls 100 ms into it. A long text is laid out twice: its first box
        # is destroyed and shown anew with what fits. Without a hold, the
        # timeout falls while the box is in its loop.
        self.install("asklet.exe", built="HELD_ASKLET_EXE")
        long_text = "word " * 20000
        for stage, text in (("registered", "short"), ("initialising", "short"),
                            ("initialised", "short"), ("recreated", long_text),
                            ("initialising", long_text), ("in its loop", "short")):
            with self.subTest(stage=stage, text=text[:5]):
                self.write_parameters(f"-text={text}", f"-command1={self.missing_program()}")
                if stage == "in its loop":
                    self.assert_alone_after_the_timeout("-timeout=1500")
                else:
                    self.assert_alone_after_the_timeout(
                        "-timeout=100", env={"ASKLET_HOLD_BOX": f"{stage}:400"})

    def test_timeout_while_the_box_thread_stalls_for_seconds(self):
        # A loaded machine stalls Wine for longer than any cap on the wait
        # for the box's thread: held for 7 s at the stages where the box
        # exists, on screen too, the prompt never stands beside the shell's
        # message.
        self.install("asklet.exe", built="HELD_ASKLET_EXE")
        self.write_parameters(f"-command1={self.missing_program()}")
        for stage in ("initialised", "registered", "shown"):
            with self.subTest(stage=stage):
                self.assert_alone_after_the_timeout(
                    "-timeout=1000", env={"ASKLET_HOLD_BOX": f"{stage}:7000"})


class Launch(WineTestCase):
    def test_folder_opens_in_explorer(self):
        folder = os.path.join(self.folder, "写真 2024")
        os.mkdir(folder)
        self.write_parameters()
        for command in (f"{windows_path(folder)}|ignored", f"fexplore|{windows_path(folder)}"):
            with self.subTest(command=command):
                self.start(f"-timeout=0 -command1='{command}'")
                self.finish()
                code, window = self.desktop.robot("window", "写真 2024", str(ROBOT_WAIT_MS))
                self.assertEqual(0, code, "no Explorer window for the folder")
                self.assertEqual({"caption": "写真 2024", "class": "ExplorerWClass"}, window)

    def test_document_opens_in_the_program_registered_for_its_type(self):
        document = windows_path(os.path.join(self.folder, "メモ.asklet-document"))
        open(os.path.join(self.folder, "メモ.asklet-document"), "w").close()
        classes = "HKEY_LOCAL_MACHINE\\Software\\Classes\\"
        for key, value in ((".asklet-document", "AskletTest.Document"),
                           ("AskletTest.Document\\shell\\open\\command",
                            f'"{windows_path(self.recorder)}" "%1"')):
            registered = self.desktop.wine("reg", "add", classes + key, "/ve", "/d", value, "/f")
            registered.communicate(timeout=RUN_WAIT)
            self.assertEqual(0, registered.returncode, "could not register the document type")
        self.write_parameters(f"-command1={document}")
        self.start("-timeout=0")
        self.finish()
        self.assertEqual(f'"{document}"', self.take_record()["arguments"])

    def test_shell_is_asked_to_finish_the_hand_over_before_the_program_ends(self):
        # Wine's shell hands over before it returns whatever the mask says, so
        # its trace of each request is where the mask shows.
        self.write_parameters(f"-command1={windows_path(self.recorder)}|traced")
        trace = os.path.join(self.folder, "exec.trace")
        with open(trace, "wb") as out:
            run = subprocess.run(["wine", self.program, "-timeout=0"],
                                 env=dict(self.desktop.env, WINEDEBUG="trace+exec"),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=out, timeout=RUN_WAIT)
        self.assertEqual(0, run.returncode)
        self.assertEqual("traced", self.take_record()["arguments"])
        with open(trace, encoding="utf-8", errors="replace") as source:
            masks = re.findall(r"SHELL_execute mask=0x([0-9a-f]+)", source.read())
        self.assertEqual(1, len(masks), "one request to the shell")
        see_mask_noasync = 0x100
        self.assertTrue(int(masks[0], 16) & see_mask_noasync, f"mask 0x{masks[0]}")

    def test_text_shortcut_starts_its_target_with_parameters(self):
        target = f'"{windows_path(self.recorder)}"   -t "a b"'
        # Windows' file names ignore letter case, and so does the ending.
        for name in ("記録.lnk", "A.LNK", "b.Lnk"):
            with self.subTest(name=name):
                shortcut = os.path.join(self.folder, name)
                with open(shortcut, "w", encoding="utf-8") as out:
                    out.write(f"{len(target)}#{target}\r\n")
                self.write_parameters(f"-command1={windows_path(shortcut)}")
                self.start("-timeout=0")
                self.finish()
                self.assertEqual('-t "a b"', self.take_record()["arguments"])

    def link(self, name, target, arguments="", *folder_and_show):
        """Saves a shell link in the test's folder and gives its Windows path."""
        shortcut = windows_path(os.path.join(self.folder, name))
        code, _ = self.desktop.robot("link", shortcut, target, arguments, *folder_and_show)
        self.assertEqual(0, code, "could not save the shell link")
        return shortcut

    def test_shell_link_starts_with_all_it_holds(self):
        folder = os.path.join(self.folder, "作業")
        os.mkdir(folder)
        recorder = windows_path(self.recorder)
        # Wine keeps no show command of a link (it loads a saved 7 as 1).
        cases = [(self.link("記録.lnk", recorder, '-l "c d"'), '-l "c d"', self.folder),
                 (self.link("B.LNK", recorder, "-m", windows_path(folder), "7"), "-m", folder)]
        for shortcut, arguments, start_in in cases:
            with self.subTest(shortcut=shortcut):
                self.write_parameters(f"-command1={shortcut}")
                self.start("-timeout=0")
                self.finish()
                record = self.take_record()
                self.assertEqual((arguments, windows_path(start_in).lower()),
                                 (record["arguments"], record["folder"].lower()))

    def test_link_through_links_starts_its_target_but_a_circle_nothing(self):
        recorder = windows_path(self.recorder)
        first = self.link("first.lnk", recorder, "-via-two")
        second = self.link("second.lnk", first)
        self.write_parameters(f"-command1={second}")
        self.start("-timeout=0")
        self.finish()
        self.assertEqual("-via-two", self.take_record()["arguments"])

        here = windows_path(os.path.join(self.folder, "here.lnk"))
        there = windows_path(os.path.join(self.folder, "there.lnk"))
        self.link("self.lnk", windows_path(os.path.join(self.folder, "self.lnk")))
        self.link("here.lnk", there)
        self.link("there.lnk", here)
        for shortcut in ("self.lnk", "here.lnk"):
            with self.subTest(shortcut=shortcut):
                self.write_parameters(f"-command1={windows_path(os.path.join(self.folder, shortcut))}")
                self.start("-timeout=0")
                self.finish(exit_code=1)
                self.assert_no_box()
                self.assert_nothing_started()


class BareName(WineTestCase):
    """A program named without a folder is looked for as the shell does, but
    never in the working folder, where a shortcut's "Start in" may hold a
    planted one."""

    def setUp(self):
        super().setUp()
        self.on_path = os.path.join(self.folder, "on-path")
        os.makedirs(self.on_path)
        shutil.copy(os.environ["RECORDER_EXE"], os.path.join(self.on_path, "asklet-bare.exe"))
        self.path_env = {"WINEPATH": windows_path(self.on_path)}
        # The working folder is the case's folder (start()).
        for name in ("asklet-bare.exe", "planted-only.exe"):
            shutil.copy(os.environ["RECORDER_EXE"], os.path.join(self.folder, name))

    def planted_records(self):
        return [name for name in ("asklet-bare.log", "planted-only.log")
                if os.path.exists(os.path.join(self.folder, name))]

    def test_the_program_on_the_path_starts_and_check_names_it(self):
        self.write_parameters("-command1=asklet-bare|bare")
        self.start("--check", env=self.path_env)
        report = self.box()["text"]
        self.press("OK")
        self.finish()
        found = windows_path(os.path.join(self.on_path, "asklet-bare.exe"))
        self.assertIn(f"-command1= starts {found}".lower(), report.lower())
        self.start("-timeout=0", env=self.path_env)
        self.finish()
        time.sleep(QUIET_WAIT)
        self.assertTrue(os.path.exists(os.path.join(self.on_path, "asklet-bare.log")))
        self.assertEqual([], self.planted_records())

    def test_a_program_only_in_the_working_folder_is_not_started(self):
        self.write_parameters("-command1=planted-only|x")
        self.start("-timeout=0", env=self.path_env)
        told = self.box()
        self.assertEqual("planted-only", told["caption"])
        self.press(told["buttons"][0])
        self.finish(exit_code=1)
        time.sleep(QUIET_WAIT)
        self.assertEqual([], self.planted_records())


class ExitStatus(WineTestCase):
    """1 when the chosen command could not be started; 0 after each answer
    and the timeout is pinned by finish() in the other groups."""

    def test_command_the_shell_refuses(self):
        """The shell shows a message of its own, then asklet.exe ends with 1."""
        missing = windows_path(os.path.join(self.folder, "no-such-program.exe"))
        for command in (missing, f"{missing}|-x"):
            with self.subTest(command=command):
                self.write_parameters(f"-command1={command}")
                self.start("-timeout=-1")
                self.assertEqual("Asklet", self.box()["caption"])
                self.press("OK")
                shell_message = self.box()
                self.assertNotIn(shell_message["caption"], ("Asklet", "asklet.exe"))
                self.press(shell_message["buttons"][0])
                self.finish(exit_code=1)

    def test_command_without_a_file_is_told_as_the_shell_tells_a_refusal(self):
        self.write_parameters("-command1=|-a")
        self.start("-timeout=-1")
        self.assertEqual("Asklet", self.box()["caption"])
        self.press("OK")
        told = self.box()
        self.assertEqual("|-a", told["caption"])
        self.assertIn("“|-a” could not be started.\nThere is no file before its |.", told["text"])
        self.press(told["buttons"][0])
        self.finish(exit_code=1)

    def test_shortcut_without_a_target(self):
        self.write_parameters(f"-command1={windows_path(os.path.join(self.folder, 'no.lnk'))}")
        self.start("-timeout=0")
        self.finish(exit_code=1)
        self.assert_no_box()


class ScriptAnswer(WineTestCase):
    """asklet.exe --ask as a script starts it: Wine hands a program started
    from a POSIX shell its standard streams, so the word and the mistakes
    arrive there; no parameter file beside the program, nothing started."""

    def ask(self, options, answer=None):
        """Runs `wine asklet.exe --ask OPTIONS...`, answers the prompt with
        the button `answer`, and gives the status, standard output and error.
        The streams are files: a wineserver that the run starts keeps a pipe
        open after the program has ended."""
        streams = [tempfile.TemporaryFile(dir=self.folder) for _ in range(2)]
        asked = subprocess.Popen(["wine", self.program, "--ask", *options], cwd=self.folder,
                                 env=self.desktop.env, stdin=subprocess.DEVNULL,
                                 stdout=streams[0], stderr=streams[1])
        try:
            if answer:
                self.box()
                self.press(answer)
            asked.wait(timeout=RUN_WAIT)
        finally:
            if asked.poll() is None:
                asked.kill()
                asked.wait()
        written = []
        for stream in streams:
            with stream:
                stream.seek(0)
                written.append(stream.read().decode(errors="replace"))
        return (asked.returncode, *written)

    def test_each_answer_is_its_word_and_status(self):
        for buttons, answer, word, status in (("YESNO", "Yes", "yes\n", 0),
                                              ("YESNO", "No", "no\n", 1),
                                              ("OKCANCEL", "Cancel", "cancel\n", 1),
                                              ("OK", "OK", "ok\n", 0)):
            with self.subTest(answer=answer):
                status_and_word = self.ask([f"-buttonType={buttons}", "-text=Back?"], answer)
                self.assertEqual((status, word), status_and_word[:2], status_and_word[2])
        self.assert_nothing_started()

    def test_the_timeout_answers_with_the_preselected_button(self):
        # A timeout of 0 passes before the box is created: its answer comes
        # once the box is there, as the prompt was shown.
        for timeout in ("2000", "0"):
            with self.subTest(timeout=timeout):
                self.assertEqual((1, "no\n"), self.ask(["-buttonType=YESNO", "-defaultButton=2",
                                                         f"-timeout={timeout}"])[:2])
                self.assert_no_box()

    def test_a_mistake_is_told_on_standard_error_and_nothing_shows(self):
        command = f"-command1={windows_path(self.recorder)}"
        for option, told in (("-txet=x", '"-txet=x" is no option'),
                             (command, "is a command, and --ask starts none")):
            with self.subTest(option=option):
                status, output, errors = self.ask(["-buttonType=YESNO", option])
                self.assertEqual((2, ""), (status, output))
                self.assertIn(told, errors)
                self.assert_no_box()
        self.assert_nothing_started()

    def test_the_status_and_the_word_reach_the_program_that_waits_for_it(self):
        # Started by CreateProcess without handles, as `start /wait` or a
        # shortcut starts it: Wine gives it the robot's streams all the same.
        def run(options, answer=None):
            robot = self.desktop.wine(os.environ["ROBOT_EXE"], "run", str(RUN_WAIT * 1000),
                                      f'"{windows_path(self.program)}" {options}', cwd=self.folder)
            if answer:
                self.press(answer)
            output, _ = robot.communicate(timeout=RUN_WAIT + 30)
            return robot.returncode, output.decode().split()

        self.assertEqual((1, ["no"]), run("--ask -buttonType=YESNO -defaultButton=2 -timeout=1500"))
        self.assertEqual((0, ["yes"]), run("--ASK -buttonType=YESNO", "Yes"))


class TextsInsteadOfARun(WineTestCase):
    """--help, --version and --check show their text in a box, as a GUI
    program has no console, and start nothing."""

    def text_box(self, options, exit_code):
        self.write_parameters("-timeout=0", f"-command1={windows_path(self.recorder)}",
                              "-comand2=misspelt")
        return self.text_report(options, exit_code)

    def test_help(self):
        """The whole usage on any screen: in its box where that fits, else in
        a view that scrolls, lying on the work area."""
        parts = ["Usage: asklet.exe [-option=value]...",
                 "-buttonType=OK|OKCANCEL|YESNO|YESNOCANCEL", "(default: 5000)", "-paramFile=",
                 "Parameter file (required): "
                 + windows_path(os.path.splitext(self.program)[0] + "Param.txt"),
                 "Exit status:", "  128+N   ended by signal N (POSIX)\n"]
        for word in ("--help", "-h", "/?", "--HELP"):
            with self.subTest(word=word):
                box = self.text_box(f"{word} -timeout=0", 0)
                self.assert_fits(box, cut=False)
                self.assertEqual(parts, [part for part in parts if part in box["text"]])
                self.assertFalse(box["text"].endswith("…"))

    def test_version(self):
        self.assertRegex(self.text_box("--version", 0)["text"],
                         r"^asklet\.exe \(Asklet\) \d+\.\d+\s+MIT licence: [^\n]+$")

    def test_check_shows_the_warnings_that_a_run_keeps_to_itself(self):
        report = self.text_box("--check -butonType=YESNO", 1)["text"]
        self.assertIn("  -timeout=0   (parameter file, line 1)", report)
        self.assertIn('command line: "-butonType=YESNO" is no option and is ignored', report)
        self.assertIn(":3: -comand2=misspelt names no option and is ignored", report)


class ReadsAndReports(WineTestCase):
    """A file that fails part-way, and the texts that Asklet composes itself
    when they hold hostile characters or the request is Windows' own."""

    def assert_unreadable(self, options, parameter_file):
        self.start(f"-timeout=0 -command1={windows_path(self.recorder)} {options}")
        for message in (READ_FAILED, PARSE_FAILED):
            self.assertEqual(message.format(parameter_file), self.box()["text"])
            self.press("OK")
        self.finish(exit_code=1)
        self.assert_nothing_started()

    def test_read_that_fails_part_way_is_an_unreadable_file(self):
        with self.subTest(cause="device error"):
            self.write_parameters()
            self.assert_unreadable(r"-paramFile=Z:\proc\self\mem", r"Z:\proc\self\mem")
        with self.subTest(cause="a range that another program has locked"):
            if not WINE_REFUSES_LOCKED_READS:
                self.skipTest("Wine lets a read through a byte range that another "
                              "program has locked; Windows refuses it")
            # Options on both sides of the locked range: none may be used.
            self.write_parameters("-caption=before", *(["-text=filler"] * 20000),
                                  "-caption=after")
            parameter_file = os.path.splitext(self.program)[0] + "Param.txt"
            locker = self.desktop.wine(os.environ["ROBOT_EXE"], "lock",
                                       windows_path(parameter_file), "65536", "4096", "20000")
            try:
                self.assertEqual({"locked": True}, json.loads(locker.stdout.readline()))
                self.assert_unreadable("", windows_path(parameter_file))
            finally:
                locker.kill()
                locker.communicate()

    def test_a_file_that_grows_past_its_size_is_unreadable_at_its_first_read(self):
        # /proc's files tell the size 0, and pagemap is an endless line of
        # NULs: read on, it would take all the memory (here, its limit).
        self.write_parameters()
        pagemap = r"Z:\proc\self\pagemap"
        self.start(f"--check -paramFile={pagemap}", memory_limit=256 << 20)
        report = self.box()["text"]
        self.press("OK")
        self.finish(exit_code=1)
        self.assertIn(f"{pagemap} cannot be read: it changed while it was read", report)

    def test_check_shows_bidirectional_and_format_controls_visibly(self):
        self.write_parameters("-text=exe.\u202eFDP.txt",
                              "-command2=cmd.exe|/c \u200fcat\u061c replace", "-comand2=misspelt",
                              f"-command1={windows_path(self.recorder)}")
        report = self.text_report("--check -timeout=0")["text"]
        for control in ("\u202e", "\u200f", "\u061c"):
            self.assertNotIn(control, report)
        for shown in ("exe.<U+202E>FDP.txt", "<U+200F>cat<U+061C>", "-timeout=",
                      ":3: -comand2=misspelt names no option"):
            self.assertIn(shown, report)

    def test_check_names_invisible_characters_by_their_code_points(self):
        hidden = ("\u3164", "\u115f", "\uffa0", "\u034f", "\u180b", "\u17b4", "\U000e0041",
                  "\U000e007f", "\U0001d173", "\U0001d17a")
        self.write_parameters("-caption=a " + " ".join(hidden) + " b")
        report = self.text_report("--check -timeout=0", exit_code=0)["text"]
        for character in hidden:
            self.assertNotIn(character, report)
            self.assertIn(f"<U+{ord(character):04X}>", report)

    def test_check_report_is_whole_with_the_warning_that_stops_a_run_first(self):
        """Long values and 40 harmless misread lines: every setting and every
        warning is there, the command that cannot start warned of first."""
        missing = windows_path(os.path.join(self.folder, "missing.exe"))
        recorder = windows_path(self.recorder)
        misread = [f"-misread{n}=a harmless line that names no option" for n in range(40)]
        self.write_parameters(f"-text={'a long question ' * 12}", f"-caption={'c' * 150}",
                              *misread, f"-command2={recorder}|{'argument ' * 20}",
                              f"-command1={missing}")
        box = self.text_report("--check -timeout=7000")
        self.assert_fits(box, cut=False)
        report = box["text"]
        self.assertFalse(report.endswith("…"))
        for part in ("-paramFile=", "-command2=", "Timeout: after 7000 ms", *misread):
            self.assertIn(part, report)
        warnings = report.split("Warnings:\n", 1)[1].splitlines()
        self.assertRegex(warnings[0], r":44: -command1=.* cannot start as written: no such file")
        self.assertEqual(41, len(warnings))

    def test_check_keeps_every_setting_in_the_box_beside_a_huge_value(self):
        """Wine's box wraps only at blanks: a long run without one would make
        a line wider than the screen, and the box's fit cut the report there."""
        self.write_parameters("-caption=" + "x" * 300000, "-comand2=misspelt")
        box = self.text_report("--check -timeout=0")
        self.assert_fits(box, cut=box["text"].endswith("…"))
        self.assertIn(":2: -comand2=misspelt names no option", box["text"])

    def test_folder_name_shown_visibly_in_the_usage_and_the_report(self):
        self.install("asklet.exe", "a\u202etxt.exe")
        self.write_parameters()
        for request, exit_code in (("--help", 0), ("--check", 0)):
            with self.subTest(request=request):
                text = self.text_report(request, exit_code=exit_code)["text"]
                self.assertNotIn("\u202e", text)
                self.assertIn("a<U+202E>txt.exe", text)

    def test_windows_help_switch_and_requests_in_any_case(self):
        self.write_parameters(f"-command1={windows_path(self.recorder)}")
        for request in ("/?", "-?", "--HELP", "--Version"):
            with self.subTest(request=request):
                text = self.text_report(f"{request} -timeout=0", exit_code=0)["text"]
                self.assertTrue(text.startswith("Usage: asklet.exe" if "?" in request or "H" in request
                                                else "asklet.exe (Asklet)"), text[:80])

    def test_check_warns_of_a_carriage_return_and_quotes_a_token_once(self):
        stem = os.path.splitext(self.program)[0]
        with open(stem + "Param.txt", "wb") as out:
            out.write(b"-text=a\r\r\n-timeout=0\r\n")
        report = self.text_report('--check "-text=Back up now?"')["text"]
        self.assertRegex(report.lower(), "carriage return")
        self.assertIn('"-text=Back up now?"', report)
        self.assertNotIn('""-text=Back up now?""', report)


class RequestsAndSilentMistakes(WineTestCase):
    """A request only as the first word of the command line; the mistakes that
    would pass in silence, in --check's box."""

    def test_a_request_word_after_the_first_runs_the_command_line_as_written(self):
        # The command's parameters end in a word that splits off as "-h".
        self.write_parameters("-timeout=0")
        self.start(f"-command1={windows_path(self.recorder)}|-a -h")
        self.finish(0)
        self.assertEqual("-a", self.take_record()["arguments"])

    def test_check_tells_of_an_open_quote_and_the_lines_that_are_no_options(self):
        self.write_parameters("-caption=A", "  -icon=ERROR", '"-text=Quoted"', "-text = Spaced",
                              "-paramFile=other.txt", 'A comment with a "quote', "-timeout=0")
        self.start("--CHECK")
        report = self.box()["text"]
        self.press("OK")
        self.finish(1)
        for line in (":2:   -icon=ERROR is no option, since an option begins its line",
                     ':3: "-text=Quoted" is no option, since it begins with a quote; written '
                     "-text=Quoted, it would be read",
                     ":4: -text = Spaced is no option, since an option's name and its = have no "
                     "blanks around them",
                     ":5: -paramFile=other.txt is ignored: only the command line chooses",
                     ':6: the double quote in A comment with a "quote is never closed, so the '
                     "rest of the file (1 more line) belongs to this line"):
            self.assertIn(line, report)

    def test_check_of_the_bundled_example_shows_no_warnings(self):
        with open(os.path.join(EXAMPLES, "windows", "askletParam.txt"), "rb") as example:
            data = example.read()
        with open(os.path.splitext(self.program)[0] + "Param.txt", "wb") as out:
            out.write(data)
        self.start("--check")
        box = self.box()
        self.press("OK")
        self.finish(0)
        self.assertTrue(box["text"].rstrip().endswith("No warnings."), box["text"][-300:])


class CheckOfCommandsAndFile(WineTestCase):
    """--check resolves each command as the shell would be asked for it and
    names those that would not start; an unreadable file gives its reason."""

    def check(self, options, exit_code):
        self.start(f"--check {options}")
        box = self.box()
        self.press("OK")
        self.finish(exit_code)
        self.assert_nothing_started()
        return box["text"]

    def test_commands_that_would_not_start_and_those_that_would(self):
        unknown = os.path.join(self.folder, "notes.asklet-unknown")
        open(unknown, "w").close()
        no_program = os.path.join(self.folder, "notes.exe")
        with open(no_program, "w") as text:
            text.write("not a program\n")
        self.write_parameters()
        for command, told in (
                (windows_path(no_program) + "|-x",
                 "it is named as a program (.exe) but is none that Windows runs, so starting it "
                 "fails (not a valid Win32 application)"),
                (windows_path(os.path.join(self.folder, "missing.exe")) + "|-x",
                 "no such file or folder"),
                (windows_path(unknown), "no application opens files of type .asklet-unknown"),
                ("no-such-program-anywhere|-x", "no program of this name on PATH, nor such a file")):
            with self.subTest(command=command):
                report = self.check(f"-command1='{command}'", 1)
                # The command is quoted in part: the test's folder is long.
                self.assertIn(f"command line: -command1={command[:20]}", report)
                self.assertIn(f" cannot start as written: {told}\n", report)
        for command in (windows_path(self.recorder) + "|-x", "notepad|x.txt",
                        windows_path(self.folder)):
            with self.subTest(command=command):
                report = self.check(f"-command1='{command}'", 0)
                self.assertIn("No warnings.", report)

    def test_an_unreadable_file_gives_the_systems_reason(self):
        path = windows_path(os.path.join(self.folder, "missing.txt"))
        report = self.check("-paramFile=missing.txt", 1)
        self.assertIn(f"パラメータファイル({path})の解析に失敗しました", report)
        self.assertRegex(report, f"the parameter file {re.escape(path)} cannot be read: \\S")

        report = self.check("-paramFile=Z:x.txt", 1)
        self.assertIn("the parameter file Z:x.txt cannot be read: a drive without a backslash "
                      "after it names a file in that drive's working folder", report)

        os.mkdir(os.path.join(self.folder, "folder"))
        report = self.check("-paramFile=folder", 1)
        self.assertIn(f"the parameter file {windows_path(os.path.join(self.folder, 'folder'))} "
                      "cannot be read: Is a directory", report)


if __name__ == "__main__":
    unittest.main()
