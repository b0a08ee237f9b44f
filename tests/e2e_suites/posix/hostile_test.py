# SPDX-License-Identifier: MIT
"""What a user's machine throws at Asklet: parameter files that anybody may
have written, commands that try to be more than one program, an answer at the
very moment the timeout passes, and signals during the terminal prompt."""

import fcntl
import os
import pathlib
import pty
import select
import shutil
import signal
import subprocess
import time
import unittest

from e2e_suites.messages import parse_failed, read_failed
from e2e_suites.posix import e2e

# The signals whose end a sanitizer takes over to report the fault.
SANITIZER_SIGNALS = (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE)


class HostileParameterFileTest(e2e.Case):
    """Each file either works or gives the two messages; none crashes or hangs."""

    def parameter_file(self):
        return self.dir / "askParam.txt"

    def assert_two_messages(self, terminal, shown_path, exit_code=1):
        terminal.wait_for_text(read_failed(shown_path), "[ OK ]")
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed(shown_path))
        terminal.press("Enter")
        terminal.assert_ended_cleanly(exit_code)
        self.assert_nothing_started()

    def assert_prompt_starts(self, terminal, expected, *texts, timeout=10.0):
        terminal.wait_for_text(*texts, "[ OK ]", timeout=timeout)
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assertEqual(self.recorded(), expected)

    def test_folder_is_no_parameter_file(self):
        self.parameter_file().mkdir()
        self.assert_two_messages(e2e.Terminal(self), self.parameter_file())

    def test_fifo_is_refused_without_waiting_for_a_writer(self):
        os.mkfifo(self.parameter_file())
        self.assert_two_messages(e2e.Terminal(self), self.parameter_file())

    def test_device_is_refused_without_reading_it(self):
        terminal = e2e.Terminal(self, "-paramFile=/dev/zero")
        self.assert_two_messages(terminal, "/dev/zero")

    def test_path_longer_than_the_system_takes_is_refused(self):
        path = "/" + "a/" * 2100 + "askParam.txt"
        terminal = e2e.Terminal(self, "-paramFile=" + path)
        head, tail = read_failed(path).split(path)
        terminal.wait_for_text(head + "/a/a/a/a", "askParam.txt" + tail, "[ OK ]")
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed(path).split(path)[1])
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assert_nothing_started()

    def test_file_without_read_permission_is_refused(self):
        self.write_parameters(self.command1_recording("secret"))
        self.parameter_file().chmod(0)
        runner = ()
        if os.geteuid() == 0:
            # Root reads any file: run as nobody, on a terminal nobody may use.
            self.dir.chmod(0o755)
            self.program.unlink()
            shutil.copy(e2e.ASKLET, self.program)
            runner = ("sh", "-c", 'chown 65534 "$(tty)" && exec setpriv --reuid=65534 '
                      '--regid=65534 --clear-groups "$0" "$@"')
        self.assert_two_messages(e2e.Terminal(self, runner=runner), self.parameter_file())

    def test_read_error_is_an_unreadable_file(self):
        # Reading the process's own memory from its start fails (EIO), as a
        # failing disk or network file system does part-way.
        self.parameter_file().symlink_to("/proc/self/mem")
        terminal = e2e.Terminal(self, "-timeout=0", self.command1_recording("ran"))
        self.assert_two_messages(terminal, self.parameter_file())

    def test_large_file_is_read_in_time_and_memory_proportional_to_its_size(self):
        # A few long lines of free text around the options.
        size = (10 if e2e.SANITIZED else 100) * 1024 * 1024
        filler = ("free text " * 10_000 + "\n").encode()
        with open(self.parameter_file(), "wb") as out:
            out.write(b"-caption=Large file\n-text=Read it all\n")
            for _ in range(size // len(filler)):
                out.write(filler)
            out.write(b"-command1=record-args|large\n")
        usage = self.dir / "rusage"
        self.env["ASKLET_RUSAGE"] = str(usage)
        terminal = e2e.Terminal(self, runner=(str(pathlib.Path(e2e.RECORDER).with_name("rusage")),))
        self.assert_prompt_starts(terminal, ["large"], "Large file", "Read it all", timeout=60)
        peak_kib, seconds = usage.read_text().split()
        print(f"{size >> 20} MiB file: peak {int(peak_kib) >> 10} MiB, {seconds} s", flush=True)
        if not e2e.SANITIZED:
            # The text in UTF-16 and little more: no copy of the bytes, no tokens.
            self.assertLess(int(peak_kib) * 1024, 2.5 * size, "peak memory")
            self.assertLess(float(seconds), 30, "run time")

    def test_nul_bytes_are_characters_like_any_other(self):
        self.parameter_file().write_bytes(
            b"-caption=Nul\0inside\n\0\0\n-text=after the NUL bytes\n"
            b"-command1=record-args|nul\n")
        self.assert_prompt_starts(e2e.Terminal(self), ["nul"], "after the NUL bytes")

    def test_value_names_end_at_a_nul_byte(self):
        self.parameter_file().write_bytes(
            b"-buttonType=YESNO\0x\n-text=Nul after the name\n-command1=record-args|yes\n")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("Nul after the name", "[ Yes ]", "  No  ")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assertEqual(self.recorded(), ["yes"])

    def test_invalid_utf8_becomes_replacement_characters(self):
        self.parameter_file().write_bytes(
            b"-text=bad \xff\xfe byte\n-caption=cut \xe3\x81\n-command1=record-args|utf8\n")
        self.assert_prompt_starts(e2e.Terminal(self), ["utf8"],
                                  "bad \ufffd\ufffd byte", "cut \ufffd")

    def test_invalid_utf16_becomes_replacement_characters(self):
        text = "-text=lone \ud800 surrogate\n-command1=record-args|utf16\n"
        self.parameter_file().write_bytes(
            b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass") + b"\x00")
        self.assert_prompt_starts(e2e.Terminal(self), ["utf16"], "lone \ufffd surrogate")

    def test_line_of_a_megabyte(self):
        self.parameter_file().write_bytes(
            b"-caption=Long line\n" + b"x" * (1 << 20) + b"\n-text=after the long line\n"
            b"-command1=record-args|long\n")
        self.assert_prompt_starts(e2e.Terminal(self), ["long"], "after the long line")

    def test_million_lines(self):
        self.parameter_file().write_bytes(
            b"-caption=First line\n" + b"line\n" * 1_000_000 +
            b"-text=the last of a million lines\n-command1=record-args|million\n")
        self.assert_prompt_starts(e2e.Terminal(self), ["million"], "First line",
                                  "the last of a million lines", timeout=30)

    def test_quote_never_closed_swallows_the_rest_of_the_file(self):
        self.write_parameters("-caption=Unclosed", 'free "text', self.command1_recording("no"),
                              "-text=swallowed")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("Unclosed", e2e.JAPANESE_DEFAULT_TEXT, "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_nothing_started()


class CommandsThatTryToBeMoreTest(e2e.Case):
    def test_shell_syntax_reaches_the_program_as_literal_arguments(self):
        marks = [self.dir / f"ran-{n}" for n in range(5)]
        (self.dir / "a-file-for-the-glob").write_text("")
        self.write_parameters(
            f"-command1=record-args|$(touch {marks[0]}) '$(touch {marks[1]})' "
            f"`touch {marks[2]}` ; touch {marks[3]} && touch {marks[4]} | x * ~ $HOME ~/x")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assertEqual(self.recorded(), [
            "$(touch", f"{marks[0]})", f"$(touch {marks[1]})", "`touch", f"{marks[2]}`",
            ";", "touch", str(marks[3]), "&&", "touch", str(marks[4]), "|", "x", "*", "~",
            "$HOME", "~/x"])
        self.assertEqual([m for m in marks if m.exists()], [], "something else ran")

    def test_file_part_is_one_file_name_whatever_it_holds(self):
        mark = self.dir / "ran"
        self.write_parameters(f"-command1=/bin/sh -c 'touch {mark}'; touch {mark}")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        terminal.wait_for_text("could not be started")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assertFalse(mark.exists(), "something else ran")


class AnswerAtTheTimeoutTest(e2e.Case):
    """Keys sent around the moment the timeout passes: every run starts
    exactly one command, the answer's or the default's."""

    TIMEOUT_MS = 300

    def run_once(self, log, key_delay):
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(str(self.program), [str(self.program)], {**self.env, "TERM": "xterm"})
        started = time.monotonic()
        shown, screen = False, b""
        deadline = started + 10
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.01)
            if ready:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    break  # the program ended and closed the terminal
                if not data:
                    break
                screen += data
            if not shown and b"[ No ]" in screen:
                shown = True
                pause = started + key_delay - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
                os.write(fd, b"y")
        os.close(fd)
        _, status = os.waitpid(pid, 0)
        self.assertTrue(shown, screen.decode(errors="replace"))
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        # Whatever was to start has had the time that a start takes.
        time.sleep(0.3)
        lines = log.read_text().splitlines() if log.exists() else []
        log.unlink(missing_ok=True)
        return lines

    def test_exactly_one_command_starts(self):
        log = self.dir / "log"
        appender = self.dir / "append-args"
        appender.write_text('#!/bin/sh\nprintf "%s\\n" "$*" >> "$ASKLET_LOG"\n')
        appender.chmod(0o755)
        self.env["ASKLET_LOG"] = str(log)
        self.write_parameters("-buttonType=YESNO", "-defaultButton=2",
                              f"-timeout={self.TIMEOUT_MS}",
                              f"-command1={appender}|yes", f"-command2={appender}|no")
        outcomes = []
        for run in range(24):
            # From 32 ms before to 56 ms after the timeout counted from the
            # spawn; the timeout thread starts a little after the spawn.
            offset_ms = (run % 12 - 4) * 8
            lines = self.run_once(log, (self.TIMEOUT_MS + offset_ms) / 1000)
            self.assertIn(lines, (["yes"], ["no"]), f"run {run}, key at {offset_ms:+} ms")
            outcomes.append(lines[0])
        print(f"answer won {outcomes.count('yes')} of {len(outcomes)} runs", flush=True)


class StandardErrorNobodyReadsTest(e2e.Case):
    """Standard error is a pipe whose reader has gone, or one full and never
    read: the lines that do not fit are dropped, and the run goes on."""

    def broken_pipe(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        self.addCleanup(os.close, write_end)
        return write_end

    def full_pipe(self):
        read_end, write_end = os.pipe()
        self.addCleanup(os.close, read_end)
        self.addCleanup(os.close, write_end)
        size = fcntl.fcntl(write_end, fcntl.F_GETPIPE_SZ)
        os.write(write_end, b"x" * size)  # exactly full, and the descriptor still blocks
        return write_end

    def test_a_warning_before_the_prompt_on_a_pty(self):
        self.write_parameters("-bogusOption=1", "-timeout=4294967295",
                              self.command1_recording("ok"))
        for make in (self.broken_pipe, self.full_pipe):
            with self.subTest(make.__name__):
                self.record.unlink(missing_ok=True)
                status = e2e.Pty(self).run(keys=b"\r", stderr=make())
                self.assertEqual(status, 0)
                self.assert_recorded(["ok"])

    def test_the_messages_without_a_box_on_a_full_pipe(self):
        # No terminal and no display: the two messages would go to standard
        # error, which takes nothing.
        process = subprocess.Popen([str(self.program)], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=self.full_pipe(),
                                   env=self.env, start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.assertEqual(process.wait(timeout=10), 1)


class SignalDuringThePromptTest(e2e.Case):
    """A signal ends Asklet as it ends any program, with the terminal restored
    and nothing started."""

    def assert_signal_ends_the_prompt(self, sig):
        self.write_parameters("-timeout=4294967295", self.command1_recording("ok"))
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        pid = terminal.program_pid()
        self.assertIsNotNone(pid)
        os.kill(pid, sig)
        if e2e.SANITIZED and sig in SANITIZER_SIGNALS:
            # The sanitizer's handler reports the fault and ends the run its
            # own way, after the terminal is given back.
            self.assertNotEqual(terminal.exit_code(), 0)
            self.assertEqual((self.dir / "mode-after").read_text(),
                             (self.dir / "mode-before").read_text())
            self.discard_sanitizer_reports()
        else:
            terminal.assert_ended_cleanly(expected_exit_code=128 + sig)
        self.assertTrue(terminal.cursor_shown())
        self.assert_nothing_started()

    def test_interrupt(self):
        self.assert_signal_ends_the_prompt(signal.SIGINT)

    def test_terminate(self):
        self.assert_signal_ends_the_prompt(signal.SIGTERM)

    def test_hang_up(self):
        self.assert_signal_ends_the_prompt(signal.SIGHUP)

    def test_every_other_signal_that_ends_a_process(self):
        # The faults too, as a crash sends them: a crash must not cost the
        # user the terminal. SIGPIPE is ignored (BrokenStandardErrorTest).
        for sig in (signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM,
                    signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ,
                    signal.SIGABRT, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE,
                    signal.SIGILL, signal.SIGTRAP, signal.SIGSYS, signal.SIGPOLL,
                    signal.SIGPWR, signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMIN + 5,
                    signal.SIGRTMAX):
            with self.subTest(signal=signal.strsignal(sig)):
                self.assert_signal_ends_the_prompt(sig)
                self.doCleanups()
                self.setUp()


if __name__ == "__main__":
    unittest.main()
