"""The terminal prompt, in a real terminal through tmux: what a person sees
and types when Asklet runs without a display."""

import pathlib
import shutil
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
        read_failed = f"パラメータファイル({path})からのデータ読み込みに失敗しました"
        parse_failed = f"パラメータファイル({path})の解析に失敗しました"
        terminal = e2e.Terminal(self, "-command1=record-args|x", "-timeout=0")
        terminal.wait_for_text("\nask\n", read_failed, "[ OK ]")
        self.assertNotIn(parse_failed, terminal.screen())
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed)
        self.assertEqual(terminal.screen().count("\nask\n"), 2)
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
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
        terminal.assert_ended_cleanly(expected_exit_code=1)

    def test_unbalanced_quote_in_parameters_is_refused(self):
        self.write_parameters("-command1=record-args|'open", "-timeout=500")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("“record-args” could not be started.", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assert_nothing_started()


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


if __name__ == "__main__":
    unittest.main()
