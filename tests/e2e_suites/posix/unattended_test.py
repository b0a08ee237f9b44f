# SPDX-License-Identifier: MIT
"""Runs that nobody watches, mistaken options and scripted runs: what the exit
status and standard error say. A cron-like run has a session of its own, no
terminal, no display and its input from /dev/null."""

import os
import pathlib
import shutil
import subprocess
import time
import unittest

from e2e_suites.messages import parse_failed, read_failed
from e2e_suites.posix import e2e

EXAMPLES = pathlib.Path(__file__).resolve().parents[3] / "examples"


NO_BOX = ("ask: no message box can be shown: no display (neither DISPLAY nor WAYLAND_DISPLAY "
          "is set), and no terminal (/dev/tty: ")


class Unattended(e2e.Case):
    def run_detached(self, *arguments, env=None, timeout=30):
        """The program as cron starts it; its exit status, standard output
        and standard error."""
        run = subprocess.run([str(self.program), *arguments], env=env or self.env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True, timeout=timeout)
        stderr = run.stderr.decode()
        self.assert_no_sanitizer_report(stderr)
        return run.returncode, run.stdout.decode(), stderr


class CronLikeRunTest(Unattended):
    def test_prompt_goes_to_standard_error_and_nothing_starts(self):
        self.write_parameters("-caption=Backup", "-text=Start the backup?\\nIt takes long.",
                              "-timeout=60000", self.command1_recording("ran"))
        status, stdout, stderr = self.run_detached()
        self.assertEqual(1, status)
        self.assertEqual("", stdout)
        lines = stderr.splitlines()
        self.assertTrue(lines[0].startswith(NO_BOX), stderr)
        self.assertEqual(["Backup", "Start the backup?", "It takes long."], lines[1:])
        self.assert_nothing_started()

    def test_without_a_parameter_file_both_messages_go_to_standard_error(self):
        status, _, stderr = self.run_detached("-timeout=0", self.command1_recording("ran"))
        path = self.dir / "askParam.txt"
        lines = stderr.splitlines()
        self.assertEqual(1, status)
        self.assertTrue(lines[0].startswith(NO_BOX), stderr)
        self.assertEqual(["ask", read_failed(path), "ask", parse_failed(path),
                          f"ask: the parameter file {path} cannot be read: "
                          "No such file or directory"], lines[1:])
        self.assert_nothing_started()

    def test_a_display_that_cannot_be_opened_is_named(self):
        self.write_parameters("-text=Asked")
        env = dict(self.env, DISPLAY=":97\x1b]0;x\x07")
        env.pop("XAUTHORITY", None)
        status, _, stderr = self.run_detached(env=env)
        self.assertEqual(1, status)
        self.assertIn("ask: no message box can be shown: no display that GTK can open "
                      "(DISPLAY=:97^[]0;x^G), and no terminal (/dev/tty: ", stderr)
        self.assertTrue(stderr.endswith("\nAsklet\nAsked\n"), stderr)

    def test_a_refused_command_fails(self):
        self.write_parameters(f"-command1={self.dir}/no-such-program", "-timeout=0")
        status, _, _ = self.run_detached()
        self.assertEqual(1, status)


class TextInsteadOfRunTest(Unattended):
    def setUp(self):
        super().setUp()
        self.write_parameters("-timeout=0", self.command1_recording("ran"))

    def test_help_lists_every_option_and_starts_nothing(self):
        for word in ("--help", "-h", "--HELP", "-H"):
            with self.subTest(word):
                status, usage, stderr = self.run_detached(word, "-timeout=0")
                self.assertEqual((0, ""), (status, stderr))
                for text in ("-buttonType=OK|OKCANCEL|YESNO|YESNOCANCEL", "-defaultButton=1|2|3",
                             "-icon=", "-text=", "-caption=", "-newline=", "-timeout=",
                             "-command1=", "-command2=", "-paramFile=", "--check", "--version",
                             f"Parameter file (required): {self.dir}/askParam.txt",
                             'ask "-text=a -caption=b" shows the text "a -caption=b"',
                             "Exit status:"):
                    self.assertIn(text, usage)
        self.assert_nothing_started()

    def test_version_names_the_licence_and_starts_nothing(self):
        status, version, _ = self.run_detached("--version", "-timeout=0")
        self.assertEqual(0, status)
        self.assertRegex(version, r"^ask \(Asklet\) \d+\.\d+\nMIT licence: [^\n]+\n$")
        self.assert_nothing_started()

    def test_check_reports_and_starts_nothing(self):
        status, report, stderr = self.run_detached("--check", "-caption=Checked")
        self.assertEqual((0, ""), (status, stderr))
        self.assertIn(f"Parameter file: {self.dir}/askParam.txt\n", report)
        self.assertIn("  -caption=Checked   (command line)\n", report)
        self.assertIn("  -timeout=0   (parameter file, line 1)\n", report)
        self.assertIn("  -icon=QUESTION   (default)\n", report)
        self.assertIn("Timeout: after 0 ms the answer is OK, which starts -command1=", report)
        self.assertTrue(report.endswith("No warnings.\n"), report)
        self.assert_nothing_started()

    def test_check_of_an_unreadable_file_gives_its_messages_and_fails(self):
        status, report, _ = self.run_detached("--check", "-paramFile=missing.txt")
        path = self.dir / "missing.txt"
        self.assertEqual(1, status)
        self.assertIn(f"  {read_failed(path)}\n  {parse_failed(path)}\n", report)
        self.assert_nothing_started()

    def test_check_of_a_file_that_fails_while_read_gives_its_messages_and_fails(self):
        path = self.dir / "askParam.txt"
        path.unlink()
        path.symlink_to("/proc/self/mem")  # its first read fails (EIO)
        status, report, _ = self.run_detached("--check")
        self.assertEqual(1, status)
        self.assertIn(f"  {read_failed(path)}\n  {parse_failed(path)}\n", report)
        self.assert_nothing_started()


class ParameterFileReasonTest(Unattended):
    """Beside the two messages, which never change, one line in the user's
    language says which file and the system's reason; --check says the same."""

    def cases(self):
        folder = self.dir / "folder"
        folder.mkdir()
        fifo = self.dir / "fifo"
        os.mkfifo(fifo)
        yield self.dir / "missing.txt", "No such file or directory", "そのようなファイルやディレクトリはありません"
        # The trust rule refuses them before the reader: its reason, through the same line.
        yield folder, f"{folder} is no regular file", f"{folder} is no regular file"
        yield fifo, f"{fifo} is no regular file", f"{fifo} is no regular file"

    def test_each_reason_at_the_run_and_in_the_check(self):
        for path, reason, _ in self.cases():
            with self.subTest(reason):
                line = f"the parameter file {path} cannot be read: {reason}"
                status, _, stderr = self.run_detached(f"-paramFile={path}")
                self.assertEqual(1, status)
                lines = stderr.splitlines()
                self.assertEqual(["ask", read_failed(path), "ask", parse_failed(path),
                                  "ask: " + line], lines[-5:])
                status, report, _ = self.run_detached("--check", f"-paramFile={path}")
                self.assertEqual(1, status)
                self.assertIn(f"  {parse_failed(path)}\n{line}\n", report)

    def test_the_reason_is_in_the_users_language_and_the_messages_stay_japanese(self):
        self.use_locale("ja_JP.UTF-8")
        for path, _, reason in self.cases():
            with self.subTest(reason):
                status, _, stderr = self.run_detached(f"-paramFile={path}")
                self.assertEqual(1, status)
                self.assertIn(f"ask\n{read_failed(path)}\nask\n{parse_failed(path)}\n", stderr)
                self.assertIn(f"ask: パラメータファイル {path} を読み込めません: {reason}\n", stderr)

    def test_standard_input_from_a_pipe_is_named_a_pipe(self):
        run = subprocess.run([str(self.program), "--check", "-paramFile=/dev/stdin"],
                             env=self.env, input=b"-text=x\n", stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(1, run.returncode)
        reason = run.stderr.decode().splitlines()[-1]
        self.assertRegex(reason, r"^ask: /dev/stdin not read: /proc/\d+/fd/0 is a pipe, no regular file$")

    @unittest.skipUnless(os.geteuid() == 0, "a file that another user cannot read: as root")
    def test_a_file_that_the_user_may_not_read(self):
        secret = self.dir / "secret.txt"
        secret.write_text("-text=x\n")
        secret.chmod(0o600)
        self.dir.chmod(0o755)
        program = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                   str(self.program), "--check", f"-paramFile={secret}"]
        run = subprocess.run(program, env=self.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(1, run.returncode, run.stderr.decode())
        self.assertIn(f"the parameter file {secret} cannot be read: Permission denied\n",
                      run.stdout.decode())


class CommandCheckTest(Unattended):
    """--check resolves each command as the run would and names those that
    would not start as written; it starts none of them."""

    def check(self, command):
        self.write_parameters("-command1=" + command)
        status, report, stderr = self.run_detached("--check")
        self.assertEqual("", stderr)
        return status, report

    def test_commands_that_would_not_start_as_written(self):
        script = self.dir / "backup.sh"
        script.write_text("#!/bin/sh\necho backup\n")
        plain_script = self.dir / "plain.sh"  # no "#!": known by its name
        plain_script.write_text("echo backup\n")
        blob = self.dir / "data.bin"
        blob.write_bytes(bytes(range(256)))
        target = f'"{self.dir}/gone"  -x'
        (self.dir / "tool.lnk").write_text(f"{len(target)}#{target}\n")
        for command, told in (
                (f"{script}|--full", "it is not executable, so it would be opened as a document, in "),
                (str(plain_script), "it is not executable, so it would be opened as a document, in "),
                (f"{self.dir}/missing|-x", "no such file or folder"),
                (f"{self.dir}/tool.lnk", f"its target {self.dir}/gone: no such file or folder"),
                ("~/bin/backup", "no such file or folder; nothing expands ~ or $NAME in a "
                                 "command's file: write the path in full"),
                ("$HOME/backup|-x", "no such file or folder; nothing expands ~ or $NAME"),
                ("no-such-program-anywhere|-x", "no program of this name on PATH, nor such a file"),
                (str(blob), "no application opens files of type application/octet-stream")):
            with self.subTest(command):
                status, report = self.check(command)
                self.assertEqual(1, status, report)
                self.assertIn(f"Warnings:\n  {self.dir}/askParam.txt:1: -command1={command} "
                              f"cannot start as written: {told}", report)
        self.assert_nothing_started()

    def test_a_folder_that_no_application_opens(self):
        (self.dir / "xdg-data" / "applications" / "asklet-test-folder.desktop").unlink()
        status, report = self.check(f"{self.dir}|-x")
        self.assertEqual(1, status, report)
        self.assertIn(f"-command1={self.dir}|-x cannot start as written: no application opens "
                      "folders (inode/directory)", report)

    def test_commands_that_start_give_no_warning(self):
        script = self.dir / "backup.sh"
        script.write_text("#!/bin/sh\necho backup\n")
        script.chmod(0o755)
        notes = self.dir / "notes.txt"
        notes.write_text("some notes\n")
        for command in (f"{script}|--full", "sh|-c true", str(notes), f"{self.dir}|-x",
                        self.command1_recording("x")[len("-command1="):]):
            with self.subTest(command):
                status, report = self.check(command)
                self.assertEqual(0, status, report)
                self.assertTrue(report.endswith("No warnings.\n"), report)
        self.assert_nothing_started()


class StartCheckTest(Unattended):
    """--check meets each command as the run will: the split of its
    parameters, a script's interpreter, the file's first bytes and the desktop
    entry of a document's application; each warned start fails at the run."""

    def check_then_run(self, command, *failure):
        """--check's report, which fails; the run, whose timeout starts the
        command, fails with `failure`."""
        self.write_parameters()
        status, report, stderr = self.run_detached("--check", "-command1=" + command)
        self.assertEqual(("", 1), (stderr, status), report)
        terminal = e2e.Terminal(self, "-timeout=0", "-command1=" + command)
        terminal.wait_for_text("could not be started.", *failure)
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        return report

    def test_parameters_the_run_refuses_to_split_are_told_in_its_words(self):
        for parameters, refusal in (("-a '/src /dst", "A single quote in the parameters is not closed."),
                                    ('-a "/src /dst', "A double quote in the parameters is not closed."),
                                    ("-a /src\\", "The parameters end in a backslash.")):
            with self.subTest(parameters):
                report = self.check_then_run(f"{self.recorder}|{parameters}", refusal)
                self.assertIn(f"cannot start as written: {refusal}\n", report)
        self.write_parameters(f"-command1={self.recorder}|-a '/src /dst")
        status, report, _ = self.run_detached("--check")
        self.assertEqual(1, status)
        self.assertIn(f"askParam.txt:1: -command1={self.recorder}|-a '/src /dst cannot start as "
                      "written: A single quote in the parameters is not closed.\n", report)
        self.assert_nothing_started()

    def test_executables_the_system_refuses(self):
        missing = self.dir / "missing.sh"
        missing.write_text("#!/no/such/sh -e\necho\n")
        crlf = self.dir / "crlf.sh"
        crlf.write_bytes(b"#!/bin/sh\r\necho\r\n")
        blob = self.dir / "blob"
        blob.write_bytes(b"MZ\x90\x00" + bytes(60))
        for path in (missing, crlf, blob):
            path.chmod(0o755)
        for path, told, at_run in (
                (missing, "its interpreter /no/such/sh (its #! line) does not exist, so starting "
                          "it fails (No such file or directory)", "No such file or directory"),
                (crlf, "its interpreter /bin/sh^M (its #! line) does not exist, so starting it "
                       "fails (No such file or directory): the line ends in a carriage return; "
                       "save the script with Unix line ends", "No such file or directory"),
                (blob, "it is executable, but neither a script (#!) nor a program that the "
                       "system runs, so starting it fails (Exec format error)",
                 "Exec format error")):
            with self.subTest(path.name):
                report = self.check_then_run(f"{path}|-x", at_run)
                self.assertIn(f"command line: -command1={path}|-x cannot start as written: "
                              f"{told}\n", report)

    def test_a_document_whose_application_needs_a_terminal_that_is_not_there(self):
        applications = self.dir / "xdg-data" / "applications"
        (applications / "asklet-test-text.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Terminal editor\n"
            "Exec=vi %f\nTerminal=true\nMimeType=text/plain;\n")
        notes = self.dir / "notes.txt"
        notes.write_text("some notes\n")
        report = self.check_then_run(str(notes), "Unable to find terminal required for")
        self.assertIn(f"-command1={notes} cannot start as written: it would open in Terminal "
                      "editor (text/plain), which runs in a terminal (Terminal=true in its "
                      "desktop entry), and no terminal that GIO starts is installed: opening it "
                      "fails (Unable to find terminal required for application)\n", report)

    def test_what_a_shell_would_have_expanded_is_told(self):
        for parameters, told in (("-l ~/x", "~ (in ~/x)"), ("$HOME/x", "$ (in $HOME/x)"),
                                 ('"$HOME" *.txt', "$ (in $HOME)"), ("'a b' *.txt", "* (in *.txt)"),
                                 ("file?.txt", "? (in file?.txt)")):
            with self.subTest(parameters):
                self.write_parameters(f"-command1={self.recorder}|{parameters}")
                status, report, _ = self.run_detached("--check")
                self.assertEqual(1, status)
                self.assertIn(f"cannot start as written: its parameters hold {told}, which the "
                              "program gets as written: nothing expands ~, $NAME, * or ? in a "
                              "command's parameters; for a shell's expansions, start sh with -c "
                              "and the command line\n", report)
        for quiet in ("'~/x' '*' \\? a~b", "'$HOME'"):
            with self.subTest(quiet):
                self.write_parameters(f"-command1={self.recorder}|{quiet}")
                self.assertEqual(0, self.run_detached("--check")[0])

    def test_a_forgotten_bar_names_the_program_it_would_start(self):
        self.write_parameters("-command1=sh -c true /dst")
        status, report, _ = self.run_detached("--check")
        self.assertEqual(1, status)
        self.assertIn("-command1=sh -c true /dst cannot start as written: no such file or folder; "
                      "had a | been written after sh (-command1=sh|-c true /dst), it would start "
                      "the program sh\n", report)

    def test_a_parameter_file_named_with_a_tilde_is_in_the_program_s_folder(self):
        status, report, _ = self.run_detached("--check", "-paramFile=~/x.txt")
        self.assertEqual(1, status)
        self.assertIn(f"command line: -paramFile=~/x.txt is read as {self.dir}/~/x.txt: nothing "
                      "expands ~ or $NAME in it", report)


class WarningTest(Unattended):
    def test_each_warning_is_one_line_before_the_prompt(self):
        self.write_parameters("This line is a comment.", "-comand1=record-args|x",
                              "-buttonType=YESNO", "-defaultButton=3", "-icon=STOP",
                              '-command2="/usr/bin/env"|true')
        self.env["LC_ALL"] = "C"
        status, _, stderr = self.run_detached("-butonType=YESNO", "YESNO", "-timeout=30sec",
                                              "-text=" + "\x1b[2J" + "x" * 200)
        path = self.dir / "askParam.txt"
        self.assertEqual(1, status)  # no box can be shown
        warnings = stderr.splitlines()[:7]
        self.assertEqual([
            'ask: command line: "-butonType=YESNO" is no option and is ignored; '
            "an option is written -name=value",
            'ask: command line: "YESNO" is no option and is ignored; an option is written '
            "-name=value",
            "ask: command line: -timeout=30sec is read as 30 ms (a timeout is a plain number of "
            "milliseconds, at most 4294967295)",
            f"ask: {path}:2: -comand1=record-args|x names no option and is ignored",
            f"ask: {path}:4: -defaultButton=3 preselects a button that the YESNO box does not "
            "have: a timeout answers Cancel and starts nothing",
            f"ask: {path}:5: -icon=STOP is no icon and is read as QUESTION (the icons are "
            "QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
            f'ask: {path}:6: -command2=/usr/bin/env"|true names a file that ends in a quote, '
            "which is part of its name; write the file without quotes",
        ], warnings)
        self.assertTrue(stderr.splitlines()[7].startswith(NO_BOX))

    def test_the_other_warnings_and_nothing_twice(self):
        self.write_parameters("-buttonType=maybe", "-comand1=x", "-comand1=x")
        self.env["LC_ALL"] = "C"
        status, _, stderr = self.run_detached("--buttonType=YESNO", "--buttonType=YESNO",
                                              "-defaultButton=first")
        path = self.dir / "askParam.txt"
        self.assertEqual(1, status)
        self.assertEqual([
            'ask: command line: "--buttonType=YESNO" is no option and is ignored; '
            "an option is written -name=value",
            "ask: command line: -defaultButton=first is read as 1 (the preselected button is 1, "
            "2 or 3)",
            f"ask: {path}:1: -buttonType=maybe is no button set and is read as OK (the sets are "
            "OK, OKCANCEL, YESNO and YESNOCANCEL)",
            f"ask: {path}:2: -comand1=x names no option and is ignored",
            f"ask: {path}:3: -comand1=x names no option and is ignored",
        ], stderr.splitlines()[:5])
        self.assertTrue(stderr.splitlines()[5].startswith(NO_BOX))

    def test_a_long_argument_of_any_bytes_is_quoted_in_part_and_visibly(self):
        self.write_parameters("-timeout=60000", "-" + "q" * 5000 + "=\x07")
        argument = b"-bogus=\x1b]0;owned\x07" + b"z" * 300 + b"\xff"
        status, _, stderr = self.run_detached(argument)
        self.assertEqual(1, status)
        warnings = stderr.splitlines()[:2]
        self.assertEqual('ask: command line: "-bogus=^[]0;owned^G' + "z" * 63
                         + '..." is no option and is ignored; an option is written -name=value',
                         warnings[0])
        self.assertEqual(f"ask: {self.dir}/askParam.txt:2: -" + "q" * 79
                         + "... names no option and is ignored", warnings[1])
        self.assertNotIn("\x1b", stderr)
        self.assertNotIn("\x07", stderr)

    def test_check_lists_the_warnings_and_fails(self):
        self.write_parameters("-comand1=x", "-caption=Checked")
        status, report, stderr = self.run_detached("--check", "-text=" + "y" * 100)
        self.assertEqual((1, ""), (status, stderr))
        self.assertIn(f"Warnings:\n  {self.dir}/askParam.txt:1: -comand1=x names no option", report)


class SilentMistakeTest(Unattended):
    """Mistakes that would change a run without a word: each is warned at the
    run and makes --check fail."""

    def write_parameter_bytes(self, data):
        (self.dir / "askParam.txt").write_bytes(data)

    def check(self, *arguments, timeout=30):
        status, report, stderr = self.run_detached("--check", *arguments, timeout=timeout)
        self.assertEqual("", stderr)
        return status, report

    def assert_warned(self, *warnings):
        """Each warning at a run, on standard error in this order, and in
        --check's report, which then fails."""
        _, _, stderr = self.run_detached("-timeout=0")
        lines = [line[len("ask: "):] for line in stderr.splitlines() if line.startswith("ask: ")]
        self.assertEqual(list(warnings), [line for line in lines if line in warnings], stderr)
        status, report = self.check()
        self.assertEqual(1, status)
        for warning in warnings:
            self.assertIn("\n  " + warning + "\n", report)

    def test_a_double_quote_the_file_never_closes(self):
        self.write_parameters("-caption=A", 'A comment with a "quote', "-timeout=0",
                              self.command1_recording("ran"))
        self.assert_warned(f'{self.dir}/askParam.txt:2: the double quote in A comment with a '
                           '"quote is never closed, so the rest of the file (2 more lines) '
                           "belongs to this line and no option in it is read")

    def test_lines_that_would_be_options_but_for_a_slip(self):
        self.write_parameters("A comment.", "  -caption=X", "-text = Y", '"-icon=ERROR"',
                              "-paramFile=other.txt", '"A quoted comment"')
        path = self.dir / "askParam.txt"
        self.assert_warned(
            f"{path}:2:   -caption=X is no option, since an option begins its line or argument; "
            "without the blanks before it, it would set -caption=X",
            f"{path}:3: -text = Y is no option, since an option's name and its = have no blanks "
            "around them; written -text=Y, it would be read",
            f'{path}:4: "-icon=ERROR" is no option, since it begins with a quote; written '
            "-icon=ERROR, it would be read",
            f"{path}:5: -paramFile=other.txt is ignored: only the command line chooses the "
            "parameter file")

    def test_an_argument_in_quotes_is_quoted_once(self):
        self.write_parameters("-timeout=0")
        _, _, stderr = self.run_detached('"-text=Back up now?"')
        self.assertIn('ask: command line: "-text=Back up now?" is no option, since it begins with a '
                      "quote; written -text=Back up now?, it would be read\n", stderr)

    def test_encodings_that_lose_the_options(self):
        options = "-caption=A\n-timeout=0\n"
        path = self.dir / "askParam.txt"
        no_option = (f"{path}: no line of the file is an option, so every setting comes from the "
                     "command line or its default")
        cases = {
            "UTF-16 without a mark": (options.encode("utf-16-le"), [
                f"{path}: the file looks like UTF-16 without a byte-order mark (a NUL in every "
                "other byte) and was read as UTF-8, so its options are lost; save it as UTF-8, or "
                "as UTF-16 with a byte-order mark", no_option]),
            "UTF-32 with its mark": (options.encode("utf-32"), [
                f"{path}: the file begins with a UTF-32 byte-order mark and was read as UTF-16LE, "
                "so its options are lost; save it as UTF-8 or UTF-16", no_option]),
            "a mark twice": (b"\xef\xbb\xbf" + options.encode("utf-8-sig"), [
                f"{path}: the file begins with its byte-order mark twice and was read as UTF-8; "
                "the second mark is part of the first line, which is therefore no option"]),
            "comments alone": (b"Backup prompt\ncaption: Backup\n", [no_option]),
        }
        for name, (data, warnings) in cases.items():
            with self.subTest(name):
                self.write_parameter_bytes(data)
                self.assert_warned(*warnings)
        with self.subTest("UTF-16 with its mark is no mistake"):
            self.write_parameter_bytes(options.encode("utf-16"))
            self.assertEqual((0, True), (lambda s, r: (s, r.endswith("No warnings.\n")))(
                *self.check()))

    def test_commands_that_cannot_start_as_written(self):
        # A program whose path is short, wherever the checkout is: a value is
        # quoted up to its 80th character.
        self.write_parameter_bytes(b"-command1=|-a\n-command2=/bin/true|/home/me/cache\0/old x\n")
        path = self.dir / "askParam.txt"
        self.assert_warned(
            f"{path}:1: -command1=|-a has no file before its |, so nothing starts",
            f"{path}:2: -command2=/bin/true|/home/me/cache^@/old x holds a NUL character, "
            "where the command is cut: only /bin/true|/home/me/cache is used")

    def test_a_carriage_return_left_at_a_value_s_end(self):
        self.write_parameter_bytes(b"-text=a\r\r\n-caption=b\r\n")
        self.assert_warned(f"{self.dir}/askParam.txt:1: -text=a^M ends in a carriage return "
                           "(^M), which is part of the value; end the line with a single line end")

    def test_hidden_characters_are_shown_and_each_value_is_cut_in_the_report(self):
        self.write_parameters("-text=" + "x" * 300000, "-command1=\u202efdp.exe|a", "-comand2=x")
        status, report = self.check("-caption=\u200f\u061cok")
        self.assertEqual(1, status)
        self.assertLess(len(report), 3000)
        for line in ("  -text=" + "x" * 80 + "... (300000 characters in all)   (parameter file, "
                     "line 1)", "  -caption=<U+200F><U+061C>ok   (command line)",
                     "  -command1=<U+202E>fdp.exe|a   (parameter file, line 2)",
                     f"  -paramFile={self.dir}/askParam.txt   (default)",
                     f"  {self.dir}/askParam.txt:3: -comand2=x names no option and is ignored"):
            self.assertIn(line + "\n", report)
        _, _, stderr = self.run_detached("-bogus=\u202eexe.pdf")
        self.assertIn('ask: command line: "-bogus=<U+202E>exe.pdf" is no option', stderr)
        self.assertNotIn("\u202e", stderr)

    def test_invisible_characters_are_named_by_their_code_points(self):
        # Fillers that show as a gap, marks that show nothing, tags that
        # spell hidden text; a variation selector and the joiner stay.
        hidden = "\u3164\u115f\uffa0\u034f\u180b\u17b4\U000e0041\U000e007f\U0001d173\U0001d17a"
        self.write_parameters("-caption=a " + " ".join(hidden) + " b \u2764\ufe0f \U0001f408\u200d\u2b1b")
        _, report = self.check()
        shown = " ".join(f"<U+{ord(c):04X}>" for c in hidden)
        self.assertIn(f"  -caption=a {shown} b \u2764\ufe0f \U0001f408\u200d\u2b1b   (parameter file",
                      report)

    def test_a_million_lines_that_warn_give_a_bounded_report_as_fast_as_comments(self):
        def timed_check(line):
            self.write_parameters("-caption=A", *[line] * 1000000)
            started = time.monotonic()
            # A million lines take seconds under ThreadSanitizer, more on a busy machine.
            status, report = self.check(timeout=600)
            return time.monotonic() - started, status, report

        comments, _, _ = timed_check("a comment, as long as the lines that warn")
        warned, status, report = timed_check("  -caption=an indented option, which warns")
        self.assertEqual(1, status)
        self.assertEqual(100, report.count(f"  {self.dir}/askParam.txt:"))
        self.assertTrue(report.endswith("  999900 more arguments and lines that name no option are "
                                        "ignored and not listed\n"), report[-300:])
        # The warnings may cost at most what the reading itself costs.
        self.assertLess(warned, comments * 2 + 0.5)

    def test_the_bundled_example_checks_clean(self):
        shutil.copy(EXAMPLES / "askletParam.txt", self.dir / "askParam.txt")
        status, report = self.check()
        self.assertEqual((0, "No warnings.\n"), (status, report[-len("No warnings.\n"):]))


class RequestOnlyAsTheFirstArgumentTest(Unattended):
    def setUp(self):
        super().setUp()
        self.write_parameters("-timeout=0", self.command1_recording("ran"))

    def test_any_letter_case_asks_first(self):
        for word, start in (("--HELP", "Usage: ask "), ("-H", "Usage: ask "),
                            ("-HELP", "Usage: ask "), ("--Version", "ask (Asklet) "),
                            ("--CHECK", "Parameter file: ")):
            with self.subTest(word):
                status, text, stderr = self.run_detached(word, "-timeout=0")
                self.assertEqual((0, ""), (status, stderr))
                self.assertTrue(text.startswith(start), text)
        self.assert_nothing_started()

    def test_a_request_after_the_first_argument_is_warned_and_the_run_goes_on(self):
        terminal = e2e.Terminal(self, "-caption=Asked", "--help", "-h", "--check", "--version")
        self.assert_recorded(["ran"])
        terminal.assert_ended_cleanly(expected_exit_code=0)
        stderr = (self.dir / "stderr").read_text()
        for word in ("--help", "-h", "--check", "--version"):
            self.assertIn(f'ask: command line: "{word}" asks for a text only as the first '
                          "argument; here it is no option and is ignored\n", stderr)
        self.assertNotIn("Usage:", terminal.screen())

    def test_the_usage_says_so(self):
        _, usage, _ = self.run_detached("--help")
        self.assertIn("Request words count only as the first argument, in any letter case:\n"
                      "  --help -h -help --version --check --ask; on Windows also /? -?\n", usage)

    def test_a_program_name_with_control_characters_is_shown_visibly(self):
        program = self.dir / "ask\x1b[2J"
        program.symlink_to(e2e.ASKLET)
        run = subprocess.run([str(program), "--version"], env=self.env, stdout=subprocess.PIPE,
                             stdin=subprocess.DEVNULL, timeout=30)
        self.assertTrue(run.stdout.startswith(b"ask^[[2J (Asklet) "), run.stdout)


class ExitStatusAfterAnAnswerTest(e2e.Case):
    """In a terminal, each answer and the timeout end the run with 0."""

    def answer(self, key, expected):
        self.write_parameters("-buttonType=YESNOCANCEL", "-timeout=60000",
                              "-command1=record-args|yes", "-command2=record-args|no")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ Yes ]")
        terminal.press(key)
        terminal.assert_ended_cleanly(expected_exit_code=0)
        if expected is None:
            self.assert_nothing_started()
        else:
            self.assert_recorded(expected)

    def test_yes(self):
        self.answer("y", ["yes"])

    def test_no(self):
        self.answer("n", ["no"])

    def test_cancel(self):
        self.answer("c", None)

    def test_timeout(self):
        self.write_parameters("-timeout=300", "-command1=record-args|timed out")
        terminal = e2e.Terminal(self)
        self.assert_recorded(["timed", "out"])
        terminal.assert_ended_cleanly(expected_exit_code=0)


if __name__ == "__main__":
    unittest.main()
