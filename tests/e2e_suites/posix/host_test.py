"""The program among what its machine holds: a desktop module that another
user planted, a copy of the program in a folder of its own, no /proc, no PATH,
closed standard descriptors, parameter files larger than the memory allowed,
and a parameter file swapped for a FIFO while it is opened."""

import os
import pathlib
import shutil
import subprocess
import threading
import time
import unittest

from e2e_suites.messages import parse_failed, read_failed
from e2e_suites.posix import e2e
from e2e_suites.posix.hostile_test import SANITIZED
from e2e_suites.posix.x11_test import DialogCase

NOBODY = 65534
IS_ROOT = os.geteuid() == 0


def as_nobody(*command):
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]


def copy_program(path):
    """A copy of the program's file (not a link to it), as a user makes one."""
    path.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(e2e.ASKLET, path)
    return path


@unittest.skipUnless(IS_ROOT, "plants as nobody a module for a root Asklet")
class PlantedModuleTest(e2e.Case):
    """Another user plants asklet-desktop.so where the program might look for
    its own; root runs a copy of the program with a display named, which
    loads the desktop module. A planted module only writes a mark."""

    def setUp(self):
        super().setUp()
        self.dir.chmod(0o755)
        self.planted = self.dir / "planted.so"
        shutil.copy(os.environ["ASKLET_PLANTED_MODULE"], self.planted)
        self.mark = self.dir / "loaded"
        self.env.update(DISPLAY=":4242", ASKLET_PLANTED_MARK=str(self.mark))

    def install(self, name):
        """A copy of the program in <name>/prefix/bin, and its parameter file."""
        program = copy_program(self.dir / name / "prefix" / "bin" / "ask")
        (program.parent / "askParam.txt").write_text("-timeout=10000\n")
        return program

    def plant(self, folder, user=NOBODY):
        module = folder / "asklet-desktop.so"
        command = ["cp", str(self.planted), str(module)]
        subprocess.run(as_nobody(*command) if user == NOBODY else command, check=True,
                       timeout=10)
        return module

    def run_as_root(self, program):
        """The standard error of one run without a terminal, so that no box can
        be shown; the mark is gone before it."""
        self.mark.unlink(missing_ok=True)
        run = subprocess.run([str(program)], env=self.env, stdin=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        self.assertEqual(run.returncode, 1)
        return run.stderr.decode()

    def test_module_above_the_program_is_never_looked_for(self):
        # What a build in /tmp/build once loaded: /tmp/lib/asklet/asklet-desktop.so.
        program = self.install("above")
        folder = program.parents[1] / "lib" / "asklet"
        folder.mkdir(parents=True)
        os.chown(folder, NOBODY, NOBODY)
        self.plant(folder)
        stderr = self.run_as_root(program)
        self.assertFalse(self.mark.exists(), "the planted module ran as root\n" + stderr)

    def test_module_that_another_user_could_write_is_skipped_with_its_reason(self):
        def file_of_nobody(bin_folder):
            bin_folder.chmod(0o777)
            module = self.plant(bin_folder)
            return module, module, f"belongs to user {NOBODY}"

        def file_of_nobody_in_a_sticky_folder(bin_folder):
            bin_folder.chmod(0o1777)
            module = self.plant(bin_folder)
            return module, module, f"belongs to user {NOBODY}"

        def file_that_others_may_write(bin_folder):
            module = self.plant(bin_folder, user=0)
            module.chmod(0o666)
            return module, module, "may be written by others"

        # Root's own file in a folder where another user may swap it.
        def writable_folder(bin_folder):
            bin_folder.chmod(0o777)
            return self.plant(bin_folder, user=0), bin_folder, "may be written by others"

        def folder_of_nobody(bin_folder):
            os.chown(bin_folder, NOBODY, NOBODY)
            return self.plant(bin_folder, user=0), bin_folder, f"belongs to user {NOBODY}"

        def writable_folder_further_up(bin_folder):
            bin_folder.parent.chmod(0o777)
            return self.plant(bin_folder, user=0), bin_folder.parent, "may be written by others"

        for layout in (file_of_nobody, file_of_nobody_in_a_sticky_folder,
                       file_that_others_may_write, writable_folder, folder_of_nobody,
                       writable_folder_further_up):
            with self.subTest(layout.__name__):
                program = self.install(layout.__name__)
                module, unsafe, reason = layout(program.parent)
                stderr = self.run_as_root(program)
                self.assertFalse(self.mark.exists(), "the planted module was loaded\n" + stderr)
                skipped = [line for line in stderr.splitlines() if "not loaded" in line]
                self.assertEqual(skipped, [f"asklet: {module} not loaded: {unsafe} {reason}"])

    def test_module_that_only_root_could_write_is_loaded(self):
        # Root's folders all the way up, and /tmp, whose sticky bit keeps
        # others from replacing what is root's in it.
        for mode in (0o755, 0o1777):
            with self.subTest(oct(mode)):
                program = self.install(f"mode-{mode:o}")
                program.parent.chmod(mode)
                self.plant(program.parent, user=0)
                stderr = self.run_as_root(program)
                self.assertTrue(self.mark.exists(), "root's own module was not loaded\n" + stderr)
                self.assertNotIn("not loaded", stderr)


class ProgramCopyTest(DialogCase):
    """A per-task launcher copied into a folder of its own keeps the desktop
    module: its GTK dialog, and the opening of documents."""

    def setUp(self):
        super().setUp()
        self.program = copy_program(self.dir / "bin" / "backup-ask")
        self.program_name = "backup-ask"

    def test_a_copy_shows_the_gtk_dialog(self):
        self.write_parameters(self.command1_recording("copied"), "-caption=Copied launcher",
                              "-timeout=60000")
        process = self.start()
        self.press(self.window("Copied launcher"), "Return")
        self.assert_ended(process)
        self.assert_recorded(["copied"])
        self.assertNotIn("no desktop module", self.stderr.read_text())

    def test_a_copy_opens_a_document_from_the_terminal(self):
        del self.env["DISPLAY"]
        document = self.dir / "notes.txt"
        document.write_text("notes\n")
        self.write_parameters(f"-command1={document}")
        terminal = e2e.Terminal(self, invoke=str(self.program))
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["text", str(document)])

    def write_parameters(self, *lines):
        (self.program.parent / "backup-askParam.txt").write_text(
            "".join(line + "\n" for line in lines), encoding="utf-8")


WITHOUT_PROC = ("unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
                'mount -t tmpfs none /proc && exec "$0" "$@"')


@unittest.skipUnless(IS_ROOT and not SANITIZED, "hides /proc in a mount namespace of its own")
class WithoutProcTest(e2e.Case):
    """Without /proc the program's own file cannot be known: a path given by
    the invocation is taken as it stands, a bare name gives none, and the
    working folder never stands in for the program's folder."""

    @classmethod
    def setUpClass(cls):
        probe = subprocess.run([*WITHOUT_PROC, "test", "!", "-e", "/proc/self"],
                               stderr=subprocess.DEVNULL, timeout=10)
        if probe.returncode != 0:
            raise unittest.SkipTest("no mount namespace of its own here")

    def setUp(self):
        super().setUp()
        # What the working folder offers, should it be taken for the program's.
        for name in ("Param.txt", "askParam.txt"):
            (self.dir / name).write_text(self.command1_recording("working folder") + "\n")

    def test_a_bare_name_leaves_the_parameter_file_unreadable(self):
        terminal = e2e.Terminal(self, "-timeout=0", invoke="ask", runner=WITHOUT_PROC)
        terminal.wait_for_text(read_failed(""), "[ OK ]")
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed(""))
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()

    def test_a_relative_path_reads_the_file_beside_the_program(self):
        (self.dir / "bin").mkdir()
        (self.dir / "bin" / "ask").symlink_to(e2e.ASKLET)
        (self.dir / "bin" / "askParam.txt").write_text(
            "-caption=Beside the program\n" + self.command1_recording("beside") + "\n")
        terminal = e2e.Terminal(self, invoke="bin/ask", runner=WITHOUT_PROC)
        terminal.wait_for_text("Beside the program", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["beside"])


class WithoutPathTest(e2e.Case):
    """PATH unset: the system's default search path, never the working folder."""

    def setUp(self):
        super().setUp()
        self.here = self.dir / "here"
        shutil.copy(e2e.RECORDER, self.here)

    def run_prompt(self, *lines):
        self.write_parameters(*lines)
        terminal = e2e.Terminal(self, runner=("env", "-u", "PATH"))
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        return terminal

    def test_a_bare_name_in_the_working_folder_does_not_run(self):
        terminal = self.run_prompt("-command1=here|ran")
        terminal.wait_for_text("“here” could not be started.")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()

    def test_a_bare_name_is_found_on_the_default_search_path(self):
        terminal = self.run_prompt(f"-command1=sh|{e2e.RECORDER} default")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["default"])

    def test_the_working_folder_does_not_decide_which_application_opens_a_document(self):
        # A handler that counts as installed only where its TryExec is found.
        entry = self.dir / "xdg-data" / "applications" / "asklet-test-text.desktop"
        entry.write_text(entry.read_text() + "TryExec=here\n")
        document = self.dir / "notes.txt"
        document.write_text("notes\n")
        terminal = self.run_prompt(f"-command1={document}")
        terminal.wait_for_text("could not be started.")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()


class HashInParametersTest(e2e.Case):
    def test_every_word_reaches_the_program(self):
        self.write_parameters(self.command1_recording("Backup #3 done a#b c #d e '#q' \\#x"))
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["Backup", "#3", "done", "a#b", "c", "#d", "e", "#q", "#x"])


class ClosedStandardErrorTest(DialogCase):
    def test_the_dialog_appears_and_warnings_go_nowhere(self):
        # A user's broken theme: GTK warns on standard error at start.
        css = self.dir / "xdg-config" / "gtk-3.0" / "gtk.css"
        css.parent.mkdir(parents=True)
        css.write_text("this is { not css\n")
        self.write_parameters(self.command1_recording("shown"), "-timeout=60000")
        process = subprocess.Popen(["sh", "-c", 'exec "$0" 2>&-', str(self.program)],
                                   env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        window = self.window("Asklet")
        self.assertEqual(os.readlink(f"/proc/{process.pid}/fd/2"), "/dev/null")
        self.press(window, "Return")
        self.assertEqual(process.wait(timeout=10), 0)
        self.assert_recorded(["shown"])


def memory_limit(megabytes):
    return ("prlimit", f"--as={megabytes << 20}", "--")


@unittest.skipIf(SANITIZED, "a sanitizer's runtime needs more address space than the limit")
class MemoryLimitTest(e2e.Case):
    """Files larger than the memory that the process may take: the
    parameter file is unreadable, a shortcut starts nothing; none aborts."""

    LIMIT_MB = 400

    def big_file(self, path, head, size_mb, tail=b"", line_end=b"\n"):
        filler = b"free text " * 10_000 + line_end
        with open(path, "wb") as out:
            out.write(head)
            for _ in range((size_mb << 20) // len(filler)):
                out.write(filler)
            out.write(tail)

    def test_parameter_file_too_large_for_memory_gives_the_two_messages(self):
        path = self.dir / "askParam.txt"
        self.big_file(path, b"-caption=Too large\n", 300, self.command1_recording("no").encode())
        terminal = e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB))
        terminal.wait_for_text(read_failed(path), "[ OK ]", timeout=30)
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed(path))
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()

    def test_parameter_file_of_less_than_half_the_memory_is_read(self):
        self.big_file(self.dir / "askParam.txt", b"-caption=Fits\n", 150,
                      self.command1_recording("read").encode())
        terminal = e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB))
        terminal.wait_for_text("Fits", "[ OK ]", timeout=30)
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["read"])

    def test_shortcut_is_read_up_to_its_line_end(self):
        target = f'"{e2e.RECORDER}" shortcut'
        shortcut = self.dir / "big.lnk"
        self.big_file(shortcut, f"{len(target)}#{target}\r\n".encode(), 300)
        self.write_parameters(f"-command1={shortcut}")
        terminal = e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB))
        terminal.wait_for_text("[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["shortcut"])

    def test_shortcut_too_large_for_memory_starts_nothing(self):
        # Read after the timeout, while the prompt is still up.
        shortcut = self.dir / "big.lnk"
        self.big_file(shortcut, f'99#"{e2e.RECORDER}" '.encode(), 300, line_end=b"")
        self.write_parameters(f"-command1={shortcut}", "-timeout=500")
        terminal = e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB))
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()


class SwappedForFifoTest(e2e.Case):
    RUNS = 300

    def test_no_open_waits_for_a_writer(self):
        # The parameter file is swapped, again and again, for a FIFO with no
        # writer, while the program is started without a terminal.
        path = self.dir / "askParam.txt"
        regular, fifo = self.dir / "regular", self.dir / "fifo"
        stop = threading.Event()

        def swap():
            while not stop.is_set():
                regular.write_text("-timeout=0\n")
                os.rename(regular, path)
                os.mkfifo(fifo)
                os.rename(fifo, path)

        swapper = threading.Thread(target=swap)
        swapper.start()
        self.addCleanup(swapper.join)
        self.addCleanup(stop.set)
        hung = 0
        for _ in range(self.RUNS):
            process = subprocess.Popen([str(self.program)], env=self.env,
                                       stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
            try:
                # 0 when the timeout ends the run, 1 when the file is refused.
                self.assertIn(process.wait(timeout=5), (0, 1))
            except subprocess.TimeoutExpired:
                hung += 1
                process.kill()
                process.wait()
        print(f"{hung} of {self.RUNS} runs waited on the FIFO", flush=True)
        self.assertEqual(hung, 0)


if __name__ == "__main__":
    unittest.main()
