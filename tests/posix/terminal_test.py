"""The terminal prompt, in a real terminal through tmux: what a person sees
and types when Asklet runs without a display."""

import os
import pathlib
import re
import subprocess
import unittest

import e2e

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

    def test_timeout_starts_the_default_command_while_the_prompt_is_open(self):
        self.write_parameters("-timeout=1500", "-command1=record-args|timed out")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text(e2e.JAPANESE_DEFAULT_TEXT, "[ OK ]")
        self.assert_recorded(["timed", "out"])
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
        if not os.environ.get("ASKLET_SANITIZER"):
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

    def test_missing_parameter_file_shows_two_messages_then_nothing_starts(self):
        path = f"{self.dir}/askParam.txt"
        read_failed = f"パラメータファイル({path})からのデータ読み込みに失敗しました"
        parse_failed = f"パラメータファイル({path})の解析に失敗しました"
        terminal = e2e.Terminal(self, "-command1=record-args|x", "-timeout=0")
        terminal.wait_for_text("\nask\n", read_failed, "[ OK ]")
        self.assertNotIn(parse_failed, terminal.screen())
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed)
        self.assertEqual(terminal.screen().count("\nask\n"), 2)
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_nothing_started()


class WithoutTerminalTest(e2e.Case):
    def test_no_prompt_can_be_shown_and_nothing_starts(self):
        self.write_parameters("-timeout=60000", self.command1_recording("ok"))
        run = subprocess.run([str(self.program)], env=self.env, stdin=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, start_new_session=True, timeout=10)
        self.assertEqual(run.returncode, 0)
        self.assert_no_sanitizer_report(run.stderr.decode())
        self.assert_nothing_started()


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
        terminal.assert_ended_cleanly()

    def test_unbalanced_quote_in_parameters_is_refused(self):
        self.write_parameters("-command1=record-args|'open", "-timeout=500")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("“record-args” could not be started.", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_nothing_started()


if __name__ == "__main__":
    unittest.main()
