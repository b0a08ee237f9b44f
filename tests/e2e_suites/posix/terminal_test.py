# SPDX-License-Identifier: MIT
"""The terminal prompt, in a real terminal through tmux: what a person sees
and types when Asklet runs without a display."""

import os
import pathlib
import re
import shlex
import shutil
import signal
import subprocess
import termios
import time
import unittest

from e2e_suites import messages
from e2e_suites.posix import e2e


class TerminalPromptTest(e2e.Case):
    def test_prompt_shows_caption_text_buttons_and_enter_starts_command1(self):
        self.write_parameters(
            "-caption=Backup",
            "-text=Copy the files?\\nIt takes a minute.",
            "-buttonType=OKCANCEL",
            "-command1=record-args|a 'b c' d\\ e",
        )
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("Backup", "(?) Copy the files?", "    It takes a minute.",
                               "[ OK ]", "  Cancel  ")
        terminal.press("Enter")
        self.assert_recorded(["a", "b c", "d e"])
        terminal.assert_ended_cleanly()

    def test_yes_no_with_the_second_preselected_starts_command2(self):
        # Invoked by name through PATH, the link reads its own parameter file.
        self.write_parameters("-command1=record-args|yes", "-command2=record-args|no")
        terminal = e2e.Terminal(self, "-buttonType=YESNO", "-defaultButton=2",
                            "-text='Continue now?'", invoke=self.program_name)
        terminal.wait_for_text("(?) Continue now?\n", "  Yes  ", "[ No ]")
        terminal.press("Escape")  # a Yes/No box cannot be closed
        self.assertIsNone(self.recorded(timeout=0.5))
        terminal.press("Enter")
        self.assert_recorded(["no"])
        terminal.assert_ended_cleanly()

    def test_keys_move_the_focus_and_letters_choose(self):
        self.write_parameters("-buttonType=YESNOCANCEL", "-command2=record-args|no")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ Yes ]")
        terminal.press("Right")
        terminal.wait_for_text("[ No ]")
        terminal.press("Tab")
        terminal.wait_for_text("[ Cancel ]")
        terminal.press("Left", "Left")
        terminal.wait_for_text("[ Yes ]")
        terminal.press("n")
        self.assert_recorded(["no"])
        terminal.assert_ended_cleanly()

    def test_alt_and_a_letter_is_that_button_s_key_not_esc(self):
        # A terminal sends Alt and a letter as Esc and the letter.
        for style, keys, expected in (("OKCANCEL", b"\x1bo", "ok"),
                                      ("YESNOCANCEL", b"\x1bN", "no")):
            with self.subTest(style=style):
                self.record.unlink(missing_ok=True)
                self.write_parameters(f"-buttonType={style}", "-timeout=4294967295",
                                      self.command1_recording("ok"),
                                      f"-command2={self.recorder}|no")
                self.assertEqual(e2e.Pty(self).run(keys=keys), 0)
                self.assert_recorded([expected])

    def test_timeout_starts_the_default_command_while_the_prompt_is_open(self):
        self.write_parameters("-timeout=1500", "-command1=record-args|timed out")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text(e2e.JAPANESE_DEFAULT_TEXT, "[ OK ]")
        self.assert_recorded(["timed", "out"])
        terminal.assert_ended_cleanly()

    def test_the_time_left_shows_after_the_buttons_each_second(self):
        for locale, later, sooner in (("C.UTF-8", "No in 3 s", "No in 2 s"),
                                      ("ja_JP.UTF-8", "いいえ（あと 3 秒）", "いいえ（あと 2 秒）")):
            with self.subTest(locale):
                self.record.unlink(missing_ok=True)
                self.use_locale(locale)
                self.write_parameters("-buttonType=YESNO", "-defaultButton=2", "-timeout=4000",
                                      "-command2=record-args|no")
                terminal = e2e.Terminal(self)
                terminal.wait_for_text(later)
                buttons = [line for line in terminal.screen().split("\n") if later in line][0]
                terminal.wait_for_text(buttons.replace(later, sooner), timeout=2)
                self.assert_recorded(["no"])
                terminal.assert_ended_cleanly()

    def test_the_infinite_timeout_shows_no_time_left(self):
        self.write_parameters("-timeout=4294967295", "-command1=record-args|ok")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        time.sleep(1.2)
        self.assertNotIn(" in ", terminal.screen().split("[ OK ]")[1])
        terminal.press("Enter")
        self.assert_recorded(["ok"])
        terminal.assert_ended_cleanly()

    def test_the_terminal_prompt_never_loads_gtk(self):
        # GTK comes in a module that only a display loads: a terminal run stays light.
        self.write_parameters("-buttonType=OKCANCEL")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        pids = terminal.program_pids()
        self.assertEqual(len(pids), 1)
        maps = pathlib.Path(f"/proc/{pids[0]}/maps").read_text()
        self.assertFalse("libgtk" in maps, "a terminal run loaded GTK")
        if not e2e.SANITIZED:
            status = pathlib.Path(f"/proc/{pids[0]}/status").read_text()
            peak_kib = int(re.search(r"VmHWM:\s+(\d+) kB", status)[1])
            print(f"terminal run: peak {peak_kib} KiB", flush=True)
            self.assertLessEqual(peak_kib, 4096, "peak memory of a terminal run")
        terminal.press("Escape")
        terminal.assert_ended_cleanly()

    def test_escape_closes_an_ok_cancel_box_as_cancel(self):
        self.write_parameters("-buttonType=OKCANCEL", "-command1=record-args|ok")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("Escape")
        terminal.assert_ended_cleanly()
        self.assert_nothing_started()

    def test_interrupt_restores_the_terminal(self):
        self.write_parameters("-timeout=4294967295", "-command1=record-args|ok")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("C-c")
        terminal.assert_ended_cleanly(expected_exit_code=130)
        self.assert_nothing_started()

    def test_program_without_a_dot_in_a_dotted_folder_reads_the_file_named_after_it(self):
        folder = self.dir / "tools.d"
        folder.mkdir()
        self.program = folder / "run"
        self.program.symlink_to(e2e.ASKLET)
        (folder / "runParam.txt").write_text("-text=Beside run in tools.d\n")
        (self.dir / "toolsParam.txt").write_text("-text=Cut at the folder's dot\n")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("Beside run in tools.d", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()

    def test_missing_parameter_file_shows_two_messages_then_nothing_starts(self):
        path = f"{self.dir}/askParam.txt"
        read_failed = messages.read_failed(path)
        parse_failed = messages.parse_failed(path)
        terminal = e2e.Terminal(self, "-command1=record-args|x", "-timeout=0")
        terminal.wait_for_text("\nask\n", read_failed, "[ OK ]")
        self.assertNotIn(parse_failed, terminal.screen())
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed)
        self.assertEqual(terminal.screen().count("\nask\n"), 2)
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assert_nothing_started()


class AskTest(e2e.Case):
    """asklet --ask in a script: the answer as a word in $(...), with standard
    input closed, and as the status; no parameter file beside the program."""

    def asked(self, *arguments):
        """A terminal whose shell captures the answer as a script does."""
        words = " ".join(shlex.quote(a) for a in arguments)
        return e2e.Terminal(self, line=(
            "sh -c " + shlex.quote(f'a=$({shlex.quote(str(self.program))} --ask {words} <&-); '
                                   's=$?; printf %s "$a" > answer; exit $s')))

    def assert_answered(self, terminal, word, status):
        terminal.assert_ended_cleanly(expected_exit_code=status)
        self.assertEqual((self.dir / "answer").read_text(), word)
        self.assert_nothing_started()

    def test_each_answer_is_its_word_and_status(self):
        for buttons, key, word, status in (("OKCANCEL", "Enter", "ok", 0),
                                           ("OKCANCEL", "Escape", "cancel", 1),
                                           ("YESNO", "y", "yes", 0),
                                           ("YESNO", "n", "no", 1),
                                           ("YESNOCANCEL", "c", "cancel", 1)):
            with self.subTest(buttons=buttons, key=key):
                terminal = self.asked(f"-buttonType={buttons}", "-text=Back up now?")
                terminal.wait_for_text("(?) Back up now?", "[ ")
                # No timeout unless one is given: no time left is shown.
                time.sleep(0.6)
                self.assertNotIn(" in ", terminal.screen().split("(?) Back up now?")[1])
                terminal.press(key)
                self.assert_answered(terminal, word, status)
                self.assertEqual((self.dir / "stderr").read_text(), "")

    def test_the_timeout_answers_with_the_preselected_button(self):
        for options, shown, word in (
                (("-buttonType=YESNO", "-defaultButton=2"), "No in 1 s", "no"),
                (("-buttonType=YESNO", "-defaultButton=3"), "Closes in 1 s", "cancel")):
            with self.subTest(options=options):
                terminal = self.asked(*options, "-timeout=1500")
                terminal.wait_for_text(shown)
                self.assert_answered(terminal, word, 1)

    def test_a_mistake_is_told_and_nothing_is_shown(self):
        for option, told in (
                ("-txet=Back", '"-txet=Back" is no option and is ignored'),
                ("-command1=record-args|x", "-command1=record-args|x is a command, and --ask "
                                            "starts none: the script acts on the answer"),
                ("-paramFile=missing.txt", "missing.txt cannot be read: No such file")):
            with self.subTest(option=option):
                terminal = self.asked("-buttonType=YESNO", option)
                terminal.assert_ended_cleanly(expected_exit_code=2)
                self.assertIn(told, (self.dir / "stderr").read_text())
                self.assertEqual((self.dir / "answer").read_text(), "")
                self.assertNotIn("Yes", terminal.screen())
                self.assert_nothing_started()

    def test_a_named_parameter_file_is_read(self):
        (self.dir / "question.txt").write_text("-text=From the file\n-buttonType=YESNO\n")
        terminal = self.asked("-paramFile=question.txt")
        terminal.wait_for_text("(?) From the file", "[ Yes ]")
        terminal.press("Enter")
        self.assert_answered(terminal, "yes", 0)

    def test_a_signal_gives_its_status_and_no_word(self):
        terminal = self.asked("-buttonType=YESNO")
        terminal.wait_for_text("[ Yes ]")
        os.kill(terminal.program_pid(), signal.SIGTERM)
        terminal.assert_ended_cleanly(expected_exit_code=128 + signal.SIGTERM)
        self.assertEqual((self.dir / "answer").read_text(), "")

    def test_without_a_display_or_a_terminal_it_says_so_and_answers_nothing(self):
        # A short timeout passes while the prompt thread finds that it cannot
        # show the box: still nobody was asked. Repeated, as the race is lost
        # only now and then.
        env = {k: v for k, v in self.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for timeout, runs in ((None, 1), ("0", 20), ("1", 20)):
            options = [f"-timeout={timeout}"] if timeout else []
            for _ in range(runs):
                with self.subTest(timeout=timeout):
                    result = subprocess.run(
                        [str(self.program), "--ask", "-buttonType=YESNO", *options], env=env,
                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                        start_new_session=True, timeout=30)
                    stderr = result.stderr.decode()
                    self.assert_no_sanitizer_report(stderr)
                    self.assertEqual((result.returncode, result.stdout), (2, b""), stderr)
                    self.assertIn("no message box can be shown: no display", stderr)
        self.assert_nothing_started()


class TerminalModeTest(e2e.Case):
    """However a run ends, the terminal is left in the mode it was found in."""

    def test_a_timeout_before_the_prompt_is_drawn_leaves_the_mode_as_found(self):
        # The run ends while the prompt thread is entering the box mode.
        runs = int(os.environ.get("ASKLET_PTY_RUNS", 20 if e2e.SANITIZED else 1000))
        self.write_parameters("-timeout=0")
        terminal = e2e.Pty(self)
        found = terminal.mode()
        changed = 0
        for _ in range(runs):
            self.assertEqual(terminal.run(), 0)
            if terminal.mode() != found:
                changed += 1
                terminal.set_mode(found)
        print(f"{changed} of {runs} runs changed the terminal", flush=True)
        self.assertEqual(changed, 0)


    def test_two_prompts_on_one_terminal_leave_it_as_before_the_first(self):
        # The second finds the terminal in the first one's mode; either may end first.
        for first_ms, second_ms in ((2500, 500), (1500, 2000)):
            with self.subTest(first_ms=first_ms, second_ms=second_ms):
                self.write_parameters("-buttonType=OKCANCEL")
                terminal = e2e.Terminal(
                    self, line=f"./ask -timeout={first_ms} | "
                               f"{{ sleep 1; ./ask -timeout={second_ms}; }}")
                terminal.assert_ended_cleanly()
                self.doCleanups()
                self.setUp()


class JobControlTest(e2e.Case):
    """Ctrl-Z, fg, bg and kill in an interactive shell, as a person uses them."""

    def stopped_prompt(self, by_ctrl_z=True, stop_signal=None, shell="dash -i"):
        """A prompt stopped by Ctrl-Z, by `stop_signal` sent from elsewhere,
        or by SIGSTOP, which gives it no chance to restore the terminal
        first; in dash unless `shell` names another."""
        self.write_parameters("-timeout=4294967295", "-buttonType=OKCANCEL",
                              self.command1_recording("ok"))
        shell = e2e.Shell(self, shell=shell)
        found = shell.saved_mode("mode-before")
        shell.type(shell.program)
        shell.wait_for_text("[ OK ]")
        pid = shell.program_pid()
        if not by_ctrl_z:
            os.kill(pid, signal.SIGSTOP)
            shell.wait_for_text("Stopped")
            return shell, pid, found
        if stop_signal:
            os.kill(pid, stop_signal)
        else:
            shell.press("C-z")
        shell.wait_for_text("Stopped")
        self.assertEqual(shell.saved_mode("mode-stopped"), found)
        self.assertTrue(shell.cursor_shown())
        return shell, pid, found

    def answer_the_prompt_put_back(self, shell, pid, found):
        """After fg: the whole box drawn again, in the box mode, and its keys
        answer it."""
        self.assertTrue(e2e.wait_for(lambda: shell.screen().count("[ OK ]") == 2),
                        shell.screen())
        self.assertTrue(e2e.wait_for(
            lambda: not shell.mode()[3] & (termios.ICANON | termios.ECHO)), "not in box mode")
        self.assertFalse(shell.cursor_shown())
        shell.press("Tab")
        shell.wait_for_text("[ Cancel ]")
        shell.press("Tab", "Enter")
        shell.wait_for_end(pid)
        self.assert_recorded(["ok"])
        self.assertEqual(shell.saved_mode("mode-after"), found)

    def test_ctrl_z_gives_the_terminal_back_and_fg_puts_the_prompt_back(self):
        shell, pid, found = self.stopped_prompt()
        shell.type("fg")
        self.answer_the_prompt_put_back(shell, pid, found)

    def test_a_prompt_stopped_from_outside_comes_back_in_its_mode_and_whole(self):
        # SIGSTOP reaches no handler; bash then gives the terminal its own
        # mode, with lines and echo, and draws its prompt below the box.
        shell, pid, found = self.stopped_prompt(by_ctrl_z=False,
                                                shell="bash --norc --noprofile -i")
        shell.type("fg")
        self.answer_the_prompt_put_back(shell, pid, found)

    def test_a_stop_for_the_terminal_gives_it_back_first(self):
        # As the kernel stops a reader or a mode change in the background.
        for sig in (signal.SIGTTIN, signal.SIGTTOU):
            with self.subTest(signal=sig.name):
                shell, pid, found = self.stopped_prompt(stop_signal=sig)
                shell.type("fg")
                self.assertTrue(e2e.wait_for(lambda: shell.screen().count("[ OK ]") == 2))
                shell.press("Enter")
                shell.wait_for_end(pid)
                self.assert_recorded(["ok"])
                self.assertEqual(shell.saved_mode("mode-after"), found)
                self.doCleanups()
                self.setUp()

    def test_a_stopped_or_background_prompt_ends_on_a_signal(self):
        for sig, how in ((signal.SIGTERM, "stopped"), (signal.SIGHUP, "stopped"),
                         (signal.SIGINT, "stopped"), (signal.SIGTERM, "background"),
                         (signal.SIGHUP, "background"), (signal.SIGINT, "background"),
                         (signal.SIGTERM, "stopped by SIGSTOP"),
                         (signal.SIGHUP, "stopped by SIGSTOP")):
            with self.subTest(signal=sig.name, how=how):
                shell, pid, found = self.stopped_prompt(by_ctrl_z=how != "stopped by SIGSTOP")
                if how == "background":
                    shell.type("bg")
                    time.sleep(0.3)
                    os.kill(pid, sig)
                else:
                    # As the shell's kill and a hang-up do to a stopped process.
                    os.kill(pid, sig)
                    os.kill(pid, signal.SIGCONT)
                shell.wait_for_end(pid)
                self.assertEqual(shell.saved_mode("mode-after"), found)
                self.assert_nothing_started()
                self.doCleanups()
                self.setUp()

    def test_a_prompt_started_in_the_background_waits_for_the_foreground(self):
        self.write_parameters("-timeout=4294967295", self.command1_recording("ok"))
        shell = e2e.Shell(self)
        found = shell.saved_mode("mode-before")
        shell.type(shell.program + " &")
        # The shell tells of a stopped background job when asked.
        stopped = e2e.wait_for(lambda: shell.type("jobs") or "Stopped (tty" in shell.screen(),
                               interval=0.5)
        self.assertTrue(stopped, shell.screen())
        self.assertEqual(shell.saved_mode("mode-stopped"), found)
        shell.type("fg")
        shell.wait_for_text("[ OK ]")
        shell.press("Enter")
        self.assert_recorded(["ok"])
        self.assertEqual(shell.saved_mode("mode-after"), found)


class TerminalShapeTest(e2e.Case):
    """The prompt fits the terminal, whatever its size and kind."""

    def test_a_narrow_or_resized_terminal_shows_the_prompt_once(self):
        # No countdown, whose "Yes in 5 s" would be counted with the labels.
        self.write_parameters("-buttonType=YESNOCANCEL", "-caption=Narrow", "-timeout=4294967295",
                              "-text=" + "word " * 30, "-command2=record-args|no")
        terminal = e2e.Terminal(self, columns=20, rows=30)
        terminal.wait_for_text("[ Yes ]")
        for key, focused in (("Right", "[ No ]"), ("Right", "[ Cancel ]"), ("Right", "[ Yes ]")):
            terminal.press(key)
            terminal.wait_for_text(focused)
            self.assertEqual(terminal.screen().count("Yes"), 1, terminal.screen())
        for columns, focused in ((60, "[ No ]"), (24, "[ Cancel ]"), (80, "[ Yes ]")):
            terminal.resize(columns, 30)
            time.sleep(0.3)  # the resize reaches the program as SIGWINCH
            terminal.press("Right")
            terminal.wait_for_text(focused)
            screen = terminal.screen()
            self.assertEqual(screen.count("Yes"), 1, screen)
            self.assertEqual(screen.count("Narrow"), 1, screen)
        terminal.press("n")
        self.assert_recorded(["no"])
        terminal.assert_ended_cleanly()

    def test_a_text_taller_than_the_terminal_shows_what_fits_and_the_buttons(self):
        lines = [f"line {n}" for n in range(1, 41)]
        self.write_parameters("-caption=Tall", "-text=" + "\\n".join(lines),
                              "-buttonType=OKCANCEL", "-command1=record-args|ok")
        terminal = e2e.Terminal(self, rows=12)
        # Caption, seven lines of text, what is cut, a blank line, help, buttons.
        terminal.wait_for_text("Tall", "line 7\n", "[33 more lines]", "[ OK ]")
        self.assertNotIn("line 8", terminal.screen())
        terminal.press("Tab")
        terminal.wait_for_text("[ Cancel ]")
        self.assertEqual(terminal.screen().count("Tall"), 1)
        terminal.press("o")
        self.assert_recorded(["ok"])
        terminal.assert_ended_cleanly()

    def test_a_dumb_terminal_gets_plain_text_and_the_same_keys(self):
        for term in ("dumb", None):
            with self.subTest(term=term):
                self.write_parameters("-buttonType=YESNO", f"-command2={e2e.RECORDER}|no")
                env = {k: v for k, v in self.env.items() if k != "TERM"}
                if term:
                    env["TERM"] = term
                terminal = e2e.Pty(self)
                self.assertEqual(terminal.run(env=env, keys=b"\t\r"), 0)
                self.assertIn(b"[ No ]", terminal.output)
                self.assertNotIn(b"\x1b", terminal.output)
                self.assert_recorded(["no"])
                self.doCleanups()
                self.setUp()


class BundledExampleTest(e2e.Case):
    def test_the_built_program_shows_the_example_beside_it(self):
        terminal = e2e.Terminal(self, invoke=e2e.ASKLET)
        terminal.wait_for_text("Asklet demo", "(?) Asklet shows this prompt", "[ Yes ]",
                               "  Cancel  ")
        terminal.press("c")
        terminal.assert_ended_cleanly()


class TerminalLaunchTest(e2e.Case):
    def test_folder_command_opens_the_folder_handler(self):
        folder = self.dir / "My Documents"
        folder.mkdir()
        self.write_parameters(f"-command1={folder}|-ignored")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("o")
        self.assert_recorded(["folder", str(folder)])
        terminal.assert_ended_cleanly()

    def test_document_opens_in_its_default_application(self):
        document = self.dir / "notes.txt"
        document.write_text("some notes\n")
        self.write_parameters(f"-command1={document}", "-timeout=0")
        terminal = e2e.Terminal(self)
        self.assert_recorded(["text", str(document)])
        terminal.assert_ended_cleanly()

    def test_shortcut_starts_its_target_with_the_targets_parameters(self):
        target = f'"{e2e.RECORDER}"   -x \'y z\''
        (self.dir / "tool.lnk").write_text(f"{len(target)}#{target}\n")
        self.write_parameters(f"-command1={self.dir}/tool.lnk", "-timeout=0")
        terminal = e2e.Terminal(self)
        self.assert_recorded(["-x", "y z"])
        terminal.assert_ended_cleanly()

    def test_refused_command_tells_which_file_and_why(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}|-x", "-timeout=500")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("\nno-such-program\n", f"“{missing}” could not be started.",
                               "No such file or directory", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)

    def test_a_script_that_is_not_executable_is_told_so(self):
        script = self.script_that_is_not_executable()
        self.write_parameters(f"-command1={script}", "-timeout=0")
        terminal = e2e.Terminal(self)
        reason = ("It is not executable (chmod +x makes it a program); opened as a document, "
                  "it failed: ")
        terminal.wait_for_text(f"“{script}” could not be started.", reason, "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assertIn(f"ask: “{script}” could not be started. {reason}",
                      (self.dir / "stderr").read_text())

    def test_a_document_that_no_application_opens_is_told_so(self):
        document = self.dir / "data.bin"
        document.write_bytes(bytes(range(256)))
        self.write_parameters(f"-command1={document}", "-timeout=0")
        terminal = e2e.Terminal(self)
        reason = "It is a document, and no application opens files of type application/octet-stream."
        terminal.wait_for_text(f"“{document}” could not be started.", reason, "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assertIn(f"ask: “{document}” could not be started. {reason}\n",
                      (self.dir / "stderr").read_text())

    def test_a_prompt_that_timed_out_is_withdrawn_before_the_failure_shows(self):
        missing = f"{self.dir}/no-such-program"
        self.write_parameters(f"-command1={missing}", "-timeout=500", "-text=Pick one",
                              "-buttonType=OKCANCEL")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("Pick one", "[ OK ]")
        terminal.wait_for_text("could not be started")
        self.assertNotIn("Pick one", terminal.screen())
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assertNotIn("Pick one", terminal.screen())

    def test_a_prompt_that_comes_after_the_timeout_is_never_drawn(self):
        # At -timeout=0 the failure may come before the prompt thread draws.
        self.write_parameters(f"-command1={self.dir}/no-such-program", "-timeout=0",
                              "-buttonType=YESNO")
        terminal = e2e.Pty(self)
        for run in range(30):
            terminal.output = b""
            self.assertEqual(terminal.run(keys=b"\r", after=b"could not be started", timeout=5),
                             1, f"run {run}: the answer went elsewhere")
            failure = terminal.output.index(b"could not be started")
            self.assertNotIn(b"Yes", terminal.output[failure:], f"run {run}")

    def test_unbalanced_quote_in_parameters_is_refused(self):
        self.write_parameters("-command1=record-args|'open", "-timeout=500")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("“record-args” could not be started.", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assert_nothing_started()


class LanguageTest(e2e.Case):
    """The platform's own words follow the user's locale; the run's own texts
    (the default prompt text, the parameter-file messages) never change."""

    WORDS = {
        "ja_JP.UTF-8": ("[ はい(Y) ]", "  いいえ(N)  ", "  キャンセル(C)  ",
                        "Enter: 選択   Tab・矢印: 移動   Y/N/C: そのボタン   Esc: キャンセル(C)"),
        "C.UTF-8": ("[ Yes ]", "  No  ", "  Cancel  ",
                    "Enter: choose   Tab, arrows: move   Y/N/C: that button   Esc: Cancel"),
    }

    def test_labels_help_and_keys_follow_the_locale(self):
        for locale, words in self.WORDS.items():
            for key, expected in (("y", ["yes"]), ("N", ["no"]), ("c", None)):
                with self.subTest(locale=locale, key=key):
                    self.record.unlink(missing_ok=True)
                    self.use_locale(locale)
                    self.write_parameters("-caption=確認", "-buttonType=YESNOCANCEL",
                                          "-command1=record-args|yes", "-command2=record-args|no")
                    terminal = e2e.Terminal(self)
                    terminal.wait_for_text(e2e.JAPANESE_DEFAULT_TEXT, *words)
                    if locale.startswith("ja") and key == "y":
                        terminal.screenshot(e2e.SCREENSHOTS / "terminal-prompt-ja.png")
                    terminal.press(key)
                    terminal.assert_ended_cleanly()
                    self.assertEqual(self.recorded(timeout=1 if expected is None else 10),
                                     expected)

    def test_a_command_that_cannot_start_is_told_in_japanese(self):
        self.use_locale("ja_JP.UTF-8")
        # The prompt first; its timeout then opens the failure box above it.
        self.write_parameters("-command1=no-such-program", "-timeout=500")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("\nno-such-program\n", "(x) 「no-such-program」を開始できませんでした。",
                               "この名前のプログラムは PATH になく、そのようなファイルもありません。",
                               "O: そのボタン   Esc: OK(O)", "[ OK(O) ]")
        terminal.screenshot(e2e.SCREENSHOTS / "terminal-refused-command-ja.png")
        terminal.press("o")
        terminal.assert_ended_cleanly(expected_exit_code=1)

    def test_help_check_and_the_line_without_a_box_follow_the_locale(self):
        self.write_parameters("-icon=bogus")
        for locale, help_words, check_words, unshown in (
                ("ja_JP.UTF-8", ("使い方: ask [-option=value]...", "終了ステータス:"),
                 ("設定:", "-icon=bogus はアイコンではないため QUESTION として読みます"),
                 "ask: メッセージボックスを表示できません: ディスプレイがありません"),
                ("C.UTF-8", ("Usage: ask [-option=value]...", "Exit status:"),
                 ("Settings:", "-icon=bogus is no icon and is read as QUESTION"),
                 "ask: no message box can be shown: no display")):
            with self.subTest(locale):
                self.use_locale(locale)

                def run(*arguments):
                    # No terminal: a box that cannot be shown goes to stderr.
                    return subprocess.run([str(self.program), *arguments], env=self.env,
                                          capture_output=True, text=True, timeout=20,
                                          start_new_session=True)

                shown = run("--help").stdout
                for words in help_words:
                    self.assertIn(words, shown)
                self.assertIn(e2e.JAPANESE_DEFAULT_TEXT, shown)
                shown = run("--check").stdout
                for words in check_words:
                    self.assertIn(words, shown)
                self.assertIn(unshown, run("-timeout=60000").stderr)

    def test_the_installed_program_never_takes_the_build_tree_s_catalogue(self):
        # Installed elsewhere than the prefix it was built for, it has no
        # catalogue of its own; the build tree's is no place of the installed
        # program.
        prefix = self.dir / "prefix"
        subprocess.run([os.environ.get("CMAKE_COMMAND", "cmake"), "--install",
                        os.environ["ASKLET_BUILD_DIR"], "--prefix", str(prefix)],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        self.assertTrue((prefix / "share/locale/ja/LC_MESSAGES/asklet.mo").is_file())
        (prefix / "bin/askletParam.txt").write_text("-timeout=60000\n")
        self.use_locale("ja_JP.UTF-8")
        terminal = e2e.Terminal(self, invoke=str(prefix / "bin/asklet"))
        terminal.wait_for_text(e2e.JAPANESE_DEFAULT_TEXT, "Esc: OK", "[ OK ]")
        terminal.press("o")
        terminal.assert_ended_cleanly()

    def test_the_parameter_file_messages_stay_as_they_are(self):
        self.use_locale("ja_JP.UTF-8")
        path = f"{self.dir}/askParam.txt"
        terminal = e2e.Terminal(self, "-timeout=0")
        terminal.wait_for_text(messages.read_failed(path),
                               "[ OK(O) ]")
        terminal.press("o")
        terminal.wait_for_text(messages.parse_failed(path))
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)


class PathsThatAreNotUtf8Test(e2e.Case):
    """A Linux file name is bytes: a folder named caf\xE9 (Latin-1) is
    opened, examined and executed under its own bytes, and shown as caf\uFFFD."""

    def setUp(self):
        super().setUp()
        self.folder = self.dir / "caf\udce9"
        self.folder.mkdir()

    def run_command(self, command):
        self.write_parameters("-timeout=0")
        terminal = e2e.Terminal(self, "-command1=" + command)
        terminal.assert_ended_cleanly()

    def test_program_in_the_folder_reads_its_parameter_file_there(self):
        self.program = self.folder / "ask"
        self.program.symlink_to(e2e.ASKLET)
        (self.folder / "askParam.txt").write_bytes(
            b"-text=Found beside the program\n-command1=record-args|latin1\n")
        terminal = e2e.Terminal(self, "-caption=" + self.folder.name)
        terminal.wait_for_text("caf\ufffd", "Found beside the program", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["latin1"])

    def test_search_path_through_the_folder_finds_the_program_and_its_command(self):
        (self.folder / "ask-here").symlink_to(e2e.ASKLET)
        shutil.copy(e2e.RECORDER, self.folder / "rec-here")
        (self.folder / "ask-hereParam.txt").write_text("-timeout=0\n-command1=rec-here|on-path\n")
        self.env["PATH"] = f"{self.folder}:{self.env['PATH']}"
        e2e.Terminal(self, invoke="ask-here").assert_ended_cleanly()
        self.assert_recorded(["on-path"])

    def test_program_under_the_folder_starts_with_its_arguments(self):
        program = self.folder / "rec"
        shutil.copy(e2e.RECORDER, program)
        self.run_command(f"{program}|x {self.folder}")
        self.assert_recorded(["x", str(self.folder)])

    def test_folder_opens_in_the_folder_handler(self):
        self.run_command(str(self.folder))
        self.assert_recorded(["folder", str(self.folder)])

    def test_document_in_the_folder_opens_in_its_default_application(self):
        document = self.folder / "notes.txt"
        document.write_text("some notes\n")
        self.run_command(str(document))
        self.assert_recorded(["text", str(document)])

    def test_shortcut_in_the_folder_starts_its_target(self):
        target = f'"{e2e.RECORDER}" -x'
        (self.folder / "tool.lnk").write_text(f"{len(target)}#{target}\n")
        self.run_command(f"{self.folder}/tool.lnk")
        self.assert_recorded(["-x"])



def address_space_limit(kib):
    return ("prlimit", f"--as={kib << 10}", "--")


# The process's first thread that is created fails: the prompt's.
PROMPT_THREAD_FAILS = ("strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=clone3",
                       "-e", "inject=clone3:error=EAGAIN:when=1", "--")


class ThreadCreationTest(e2e.Case):
    """Threads that cannot be created: without them nothing starts; without
    the prompt's, its message, then the timeout counted from its dismissal."""

    @unittest.skipIf(e2e.SANITIZED, "a sanitizer's runtime needs more address space")
    def test_too_little_memory_for_the_threads_starts_nothing(self):
        # 16000 KiB hold the prompt's thread and no other; 8000 KiB not one
        # thread's stack.
        for kib, neither in ((16000, False), (8000, True)):
            with self.subTest(kib=kib):
                self.write_parameters("-text=Asked?")
                terminal = e2e.Terminal(self, "-timeout=600000",
                                        self.command1_recording("started"),
                                        runner=address_space_limit(kib))
                terminal.assert_ended_cleanly(1)
                self.assert_nothing_started()
                stderr = (self.dir / "stderr").read_text()
                self.assertIn("no thread could be created to read the terminal's keys "
                              "(Resource temporarily unavailable)", stderr)
                self.assertEqual(neither, "ask: neither the prompt's thread nor the timeout's "
                                 "could be created, so nothing is started\n" in stderr, stderr)
                self.doCleanups()
                self.setUp()

    # Seen in strace: the refused clone3 comes again at once, and succeeds.
    @unittest.skipIf(e2e.SANITIZER == "thread",
                     "the thread sanitizer's pthread_create tries a refused creation again")
    def test_without_the_prompts_thread_the_timeout_counts_from_its_message(self):
        self.write_parameters("-text=Asked?")
        terminal = e2e.Terminal(self, "-timeout=1500", self.command1_recording("timed-out"),
                                runner=PROMPT_THREAD_FAILS)
        terminal.wait_for_text(
            "CreateThread() messageBoxThreadProc failed: GetLastError()=8(0x00000008)", "[ OK ]")
        time.sleep(2)
        self.assertFalse(self.record.exists(), "started while the message was up")
        dismissed = time.monotonic()
        terminal.press("Enter")
        self.assertEqual(self.recorded(), ["timed-out"])
        self.assertGreater(time.monotonic() - dismissed, 1.4)
        terminal.assert_ended_cleanly()


# The terminal refuses the box itself: the second write to it, after the one
# that hides the cursor as the box mode begins.
BOX_WRITE_FAILS = ("strace", "-f", "-qq", "-o", "/dev/null", "-P", "/dev/tty", "-e", "trace=write",
                   "-e", "inject=write:error=EIO:when=2", "--")


class UnseenBoxTest(e2e.Case):
    """A box the terminal did not take is not shown: nobody answered it, so
    neither the timeout nor a key decides anything."""

    @unittest.skipIf(e2e.SANITIZER == "thread",
                     "the thread sanitizer's runtime writes on its own")
    def test_a_box_the_terminal_refused_starts_nothing(self):
        self.write_parameters("-text=Asked?")
        terminal = e2e.Terminal(self, "-timeout=1000", self.command1_recording("timed-out"),
                                runner=BOX_WRITE_FAILS)
        terminal.assert_ended_cleanly(1)
        time.sleep(1.5)
        self.assert_nothing_started()


if __name__ == "__main__":
    unittest.main()
