# SPDX-License-Identifier: MIT
"""The program among what its machine holds: a desktop module that another
user planted, a copy of the program in a folder of its own, no /proc, no PATH,
closed standard descriptors, parameter files larger than the memory allowed,
and a parameter file swapped for a FIFO while it is opened."""

import os
import pathlib
import shutil
import subprocess
import sys
import threading
import time
import unittest

from e2e_suites.messages import parse_failed, read_failed
from e2e_suites.posix import e2e
from e2e_suites.posix.x11_test import DialogCase

NOBODY = 65534
IS_ROOT = os.geteuid() == 0


def as_nobody(*command):
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]


def plant_as_nobody(*command):
    subprocess.run(as_nobody(*command), check=True, timeout=30)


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

        # A link of nobody's to a library of root's, whose constructors would
        # run: the link is checked as well as where it leads.
        def link_of_nobody_in_a_sticky_folder(bin_folder):
            bin_folder.chmod(0o1777)
            module = bin_folder / "asklet-desktop.so"
            plant_as_nobody("ln", "-s", str(self.roots_module()), str(module))
            return module, module, f"belongs to user {NOBODY}"

        # Root's link, through a link of nobody's further on.
        def link_of_nobody_on_the_way(bin_folder):
            shared = bin_folder.parent / "shared"
            shared.mkdir(mode=0o1777)
            shared.chmod(0o1777)
            plant_as_nobody("ln", "-s", str(self.roots_module()), str(shared / "next.so"))
            module = bin_folder / "asklet-desktop.so"
            module.symlink_to(shared / "next.so")
            return module, shared / "next.so", f"belongs to user {NOBODY}"

        for layout in (file_of_nobody, file_of_nobody_in_a_sticky_folder,
                       file_that_others_may_write, writable_folder, folder_of_nobody,
                       writable_folder_further_up, link_of_nobody_in_a_sticky_folder,
                       link_of_nobody_on_the_way):
            with self.subTest(layout.__name__):
                program = self.install(layout.__name__)
                module, unsafe, reason = layout(program.parent)
                stderr = self.run_as_root(program)
                self.assertFalse(self.mark.exists(), "the planted module was loaded\n" + stderr)
                skipped = [line for line in stderr.splitlines() if "not loaded" in line]
                self.assertEqual(skipped, [f"{program.name}: {module} not loaded: {unsafe} {reason}"])

    def roots_module(self):
        """The planted module as a file of root's in a folder of root's."""
        folder = self.dir / "roots"
        folder.mkdir(exist_ok=True)
        return shutil.copy(self.planted, folder / "library.so")

    def test_the_loader_s_lines_show_control_and_bidi_characters(self):
        program = self.install("evil\u202etxt.\x1b[2J")
        program.parent.chmod(0o777)
        self.plant(program.parent, user=0)
        stderr = self.run_as_root(program)
        self.assertFalse(self.mark.exists())
        self.assertNotIn("\u202e", stderr)
        self.assertNotIn("\x1b", stderr)
        self.assertIn("evil<U+202E>txt.^[[2J/prefix/bin/asklet-desktop.so not loaded", stderr)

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


@unittest.skipUnless(IS_ROOT, "plants as nobody the parameter file of a root Asklet")
class PlantedParameterFileTest(e2e.Case):
    """Root runs a launcher whose parameter file, which holds the commands it
    starts, another user wrote or could swap: it is not read; the two
    messages, and one line that says why."""

    def setUp(self):
        super().setUp()
        self.dir.chmod(0o755)
        self.planted = "-timeout=0\n" + self.command1_recording("planted") + "\n"

    def install(self, name):
        folder = self.dir / name / "bin"
        folder.mkdir(parents=True)
        program = folder / "ask"
        program.symlink_to(e2e.ASKLET)
        return program, folder / "askParam.txt"

    def run_unattended(self, program, *arguments):
        return subprocess.run([str(program), *arguments], env=self.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, start_new_session=True, timeout=30)

    def roots_file(self):
        folder = self.dir / "roots"
        folder.mkdir(exist_ok=True)
        (folder / "parameters.txt").write_text(self.planted)
        return folder / "parameters.txt"

    def test_a_file_that_another_user_wrote_or_could_swap_is_not_read(self):
        def write_as_nobody(file):
            plant_as_nobody("sh", "-c", 'printf "%s" "$1" > "$2"', "sh", self.planted, str(file))

        def writable_folder(folder, file):
            folder.chmod(0o777)
            file.write_text(self.planted)
            return folder, "may be written by others"

        # A group that is not root's own.
        def group_writable_folder(folder, file):
            os.chown(folder, 0, NOBODY)
            folder.chmod(0o775)
            file.write_text(self.planted)
            return folder, "may be written by others"

        def writable_folder_further_up(folder, file):
            folder.parent.chmod(0o777)
            file.write_text(self.planted)
            return folder.parent, "may be written by others"

        def file_of_nobody_in_a_sticky_folder(folder, file):
            folder.chmod(0o1777)
            write_as_nobody(file)
            return file, f"belongs to user {NOBODY}"

        def file_that_others_may_write(folder, file):
            file.write_text(self.planted)
            file.chmod(0o666)
            return file, "may be written by others"

        def link_of_nobody_in_a_sticky_folder(folder, file):
            folder.chmod(0o1777)
            plant_as_nobody("ln", "-s", str(self.roots_file()), str(file))
            return file, f"belongs to user {NOBODY}"

        for layout in (writable_folder, group_writable_folder, writable_folder_further_up,
                       file_of_nobody_in_a_sticky_folder, file_that_others_may_write,
                       link_of_nobody_in_a_sticky_folder):
            with self.subTest(layout.__name__):
                program, file = self.install(layout.__name__)
                unsafe, reason = layout(program.parent, file)
                why = f"ask: {file} not read: {unsafe} {reason}"
                run = self.run_unattended(program)
                self.assertEqual(run.returncode, 1)
                stderr = run.stderr.decode()
                self.assertIn(why, stderr.splitlines())
                self.assertIn(read_failed(file), stderr)
                self.assertIn(parse_failed(file), stderr)
                self.assert_nothing_started()
                check = self.run_unattended(program, "--check")
                self.assertEqual(check.returncode, 1)
                self.assertIn(why, check.stderr.decode().splitlines())
                self.assertIn(read_failed(file), check.stdout.decode())
                self.assertNotIn("planted", check.stdout.decode())

    def test_root_s_own_file_is_read_in_a_sticky_folder_and_through_root_s_link(self):
        program, file = self.install("sticky")
        program.parent.chmod(0o1777)
        file.symlink_to(self.roots_file())
        check = self.run_unattended(program, "--check")
        self.assertEqual(check.stderr, b"")
        self.assertIn("planted", check.stdout.decode())


@unittest.skipUnless(IS_ROOT, "plants as nobody the catalogues of a root Asklet")
class PlantedCatalogueTest(e2e.Case):
    """Another user plants a translation that swaps the labels Yes and No,
    or puts escape sequences into a text: neither reaches the user."""

    def setUp(self):
        super().setUp()
        self.dir.chmod(0o755)
        self.use_locale("ja_JP.UTF-8")

    def compile(self, target, translations, user=NOBODY):
        """Compiles a catalogue of `translations` into `target`, as `user`."""
        source = self.dir / "planted.po"
        source.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n' +
                          "".join(f'msgid "{english}"\nmsgstr "{translated}"\n'
                                  for english, translated in translations.items()),
                          encoding="utf-8")
        source.chmod(0o644)
        command = ["sh", "-c", 'mkdir -p "$(dirname "$1")" && msgfmt -o "$1" "$2"', "sh",
                   str(target), str(source)]
        subprocess.run(as_nobody(*command) if user == NOBODY else command, check=True,
                       timeout=30)

    def build_tree_language(self, language):
        """A language of the build tree's own, removed again after the test."""
        folder = pathlib.Path(os.environ["ASKLET_BUILD_DIR"], "locale", language)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "LC_MESSAGES").mkdir(parents=True)
        return folder / "LC_MESSAGES"

    def test_a_catalogue_above_a_copy_of_the_program_is_never_read(self):
        # A copy at /tmp/NAME/ask once read /tmp/share/locale, which anyone
        # may write to.
        self.dir.chmod(0o1777)
        self.program = copy_program(self.dir / "name" / "ask")
        self.compile(self.dir / "share" / "locale" / "ja" / "LC_MESSAGES" / "asklet.mo",
                     {"_Yes": "_No", "_No": "_Yes"})
        (self.program.parent / "askParam.txt").write_text(
            "-buttonType=YESNO\n-timeout=4294967295\n" + self.command1_recording("yes") +
            f"\n-command2={self.recorder}|no\n")
        self.assertEqual(e2e.Pty(self).run(keys=b"n", after="いいえ".encode()), 0)
        self.assert_recorded(["no"])

    def test_a_catalogue_of_another_user_in_the_build_tree_is_skipped_with_its_reason(self):
        folder = self.build_tree_language("zz")
        os.chown(folder, NOBODY, NOBODY)
        catalogue = folder / "asklet.mo"
        # Compiled by root and given to nobody: nobody may not reach a build
        # tree below a folder that only root can enter, as a checkout in a
        # private temporary folder.
        self.compile(catalogue, {"{program} (Asklet) {version}": "planted"}, user=0)
        os.chown(catalogue, NOBODY, NOBODY)
        self.env["LANGUAGE"] = "zz"
        run = subprocess.run([str(self.program), "--version"], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(run.returncode, 0)
        self.assertTrue(run.stdout.decode().startswith("ask (Asklet) "), run.stdout)
        self.assertEqual(run.stderr.decode().splitlines(),
                         [f"ask: {catalogue} not used: {catalogue} belongs to user {NOBODY}"])

    def test_a_translation_shows_control_and_bidi_characters(self):
        catalogue = self.build_tree_language("zy") / "asklet.mo"
        self.compile(catalogue, {"{program} (Asklet) {version}": "\\033[2J{program} \u202e{version}"},
                     user=0)
        self.env["LANGUAGE"] = "zy"
        run = subprocess.run([str(self.program), "--version"], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertTrue(run.stdout.decode().startswith("^[[2Jask <U+202E>"), run.stdout)
        self.assertEqual(run.stderr, b"")


HOLD_MICROSECONDS = 2_000_000


def held_call(case, command, paths, call, inject, act, env=None):
    """Runs `command` with its calls `call` of a path in `paths`, or beneath a
    folder in it, held by strace's `inject`; `act` runs once the first is
    held. Returns the finished run, its standard error decoded."""
    log = case.dir / "strace.log"
    log.unlink(missing_ok=True)
    traced = ["strace", "-f", "-qq", "-o", str(log), "-e", f"trace={call}",
              "-e", f"inject={call}:{inject}"]
    for path in paths:
        traced += ["-P", str(path)]
    process = subprocess.Popen([*traced, "--", *command], env=env or case.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, start_new_session=True)
    case.addCleanup(lambda: process.poll() is None and process.kill())
    # strace writes a call as it enters it, before the hold.
    case.assertTrue(e2e.wait_for(lambda: log.exists() and f"{call}(" in log.read_text(),
                                 timeout=30), f"no {call} was held")
    act()
    stdout, stderr = process.communicate(timeout=60)
    return subprocess.CompletedProcess(command, process.returncode, stdout, stderr.decode())


def held_open(case, command, held, plant, env=None):
    """Each open of a path in `held` held for two seconds while `plant` runs."""
    return held_call(case, command, held, "openat", f"delay_enter={HOLD_MICROSECONDS}", plant,
                     env)


def held_read(case, command, path, change):
    """The first read of `path` held for two seconds while `change` runs."""
    return held_call(case, command, [path], "read",
                     f"delay_exit={HOLD_MICROSECONDS}:when=1", change)


@unittest.skipUnless(shutil.which("strace"), "holds a read of the parameter file in strace")
class ChangedWhileReadTest(e2e.Case):
    """A parameter file truncated or appended to while a read of it is held:
    the file is unreadable, with both messages and the reason, and nothing of
    it is applied."""

    def test_a_file_truncated_or_appended_to_while_it_is_read(self):
        path = self.dir / "askParam.txt"
        head = f"-caption=Head\n-timeout=0\n{self.command1_recording('head')}\n"
        padding = "# padding\n" * 30_000  # some 300 KB, more than one read takes

        def truncate():
            os.truncate(path, len(head) + len(padding) // 2)

        def append():
            with open(path, "a") as out:
                out.write(self.command1_recording("appended").replace("1=", "2=") + "\n")

        for name, text, change in (("truncated", head + padding, truncate),
                                   ("appended", head, append)):
            for check in (False, True):
                with self.subTest(name, check=check):
                    path.write_text(text)
                    run = held_read(self, [str(self.program), *(["--check"] * check)], path,
                                    change)
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertIn(f"the parameter file {path} cannot be read: it changed while "
                                  "it was read", run.stderr + run.stdout.decode())
                    if not check:
                        self.assertIn(read_failed(path), run.stderr)
                        self.assertIn(parse_failed(path), run.stderr)
                    self.assert_nothing_started()


@unittest.skipUnless(IS_ROOT and shutil.which("strace"),
                     "plants as nobody while strace holds an open of a root Asklet")
class HeldOpenTest(e2e.Case):
    """Another user plants a file while the open that follows the check is
    held: the file planted is never read, loaded or used, and the run says
    why."""

    def setUp(self):
        super().setUp()
        self.dir.chmod(0o755)
        self.shared = self.dir / "shared"
        self.shared.mkdir()
        self.shared.chmod(0o1777)

    def test_a_parameter_file_planted_in_a_sticky_folder(self):
        file = self.shared / "x.txt"
        planted = "-timeout=0\n" + self.command1_recording("planted") + "\n"
        run = held_open(self, [str(self.program), f"-paramFile={file}"], [file, self.shared],
                        lambda: plant_as_nobody("sh", "-c", 'printf "%s" "$1" > "$2"', "sh",
                                                planted, str(file)))
        self.assert_nothing_started()
        self.assertEqual(run.returncode, 1)
        self.assertIn(f"ask: {file} not read: {file} belongs to user {NOBODY}",
                      run.stderr.splitlines())

    def test_a_module_swapped_in_for_the_one_beside_the_program(self):
        program = copy_program(self.dir / "prefix" / "bin" / "ask")
        (program.parent / "askParam.txt").write_text("-timeout=10000\n")
        module = program.parent / "asklet-desktop.so"
        shutil.copy(pathlib.Path(os.environ["ASKLET_BUILD_DIR"], "asklet-desktop.so"), module)
        staged = self.shared / "planted.so"
        plant_as_nobody("cp", os.environ["ASKLET_PLANTED_MODULE"], str(staged))
        mark = self.dir / "loaded"
        self.env.update(DISPLAY=":4242", ASKLET_PLANTED_MARK=str(mark))
        run = held_open(self, [str(program)], [module, program.parent],
                        lambda: os.rename(staged, module))
        self.assertFalse(mark.exists(), "the planted module ran\n" + run.stderr)
        self.assertIn(f"ask: {module} not loaded: {module} belongs to user {NOBODY}",
                      run.stderr.splitlines())

    def test_a_catalogue_planted_under_a_name_that_gettext_tries_first(self):
        # gettext opens zz_ZZ's catalogue before zz's; zz_ZZ's folder is
        # sticky, so another user may add to it.
        locale = pathlib.Path(os.environ["ASKLET_BUILD_DIR"], "locale")
        for language in ("zz", "zz_ZZ"):
            self.addCleanup(shutil.rmtree, locale / language, ignore_errors=True)
            (locale / language / "LC_MESSAGES").mkdir(parents=True)
        held = locale / "zz_ZZ" / "LC_MESSAGES"
        held.chmod(0o1777)
        PlantedCatalogueTest.compile(self, locale / "zz" / "LC_MESSAGES" / "asklet.mo",
                                     {"{program} (Asklet) {version}": "own {program}"}, user=0)
        self.use_locale("ja_JP.UTF-8")
        self.env["LANGUAGE"] = "zz_ZZ"
        catalogue = held / "asklet.mo"
        run = held_open(self, [str(self.program), "--version"], [catalogue, held],
                        lambda: PlantedCatalogueTest.compile(
                            self, catalogue, {"{program} (Asklet) {version}": "planted"}))
        self.assertEqual(run.returncode, 0)
        self.assertTrue(run.stdout.decode().startswith("ask (Asklet) "), run.stdout)
        self.assertIn(f"ask: {catalogue} not used: {catalogue} belongs to user {NOBODY}",
                      run.stderr.splitlines())


@unittest.skipUnless(IS_ROOT and shutil.which("useradd"), "makes a user of its own")
class PrivateGroupTest(e2e.Case):
    """Under umask 002 with a group of the user's own (useradd -U), the
    user's launcher in ~/.local/bin is read; once another member joins the
    group, it is refused."""

    USER = "asklet-upg"

    def setUp(self):
        super().setUp()
        subprocess.run(["userdel", self.USER], stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run(["groupdel", self.USER], stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run(["useradd", "-U", "-M", "-d", "/nonexistent", self.USER], check=True,
                       timeout=30)
        self.addCleanup(subprocess.run, ["groupdel", self.USER], stderr=subprocess.DEVNULL,
                        timeout=30)
        self.addCleanup(subprocess.run, ["userdel", self.USER], stderr=subprocess.DEVNULL,
                        timeout=30)
        self.uid = int(subprocess.check_output(["id", "-u", self.USER]))
        self.gid = int(subprocess.check_output(["id", "-g", self.USER]))
        self.dir.chmod(0o755)
        home = self.dir / "home"
        self.bin = home / ".local" / "bin"
        self.bin.mkdir(parents=True)
        for folder in (home, home / ".local", self.bin):
            os.chown(folder, self.uid, self.gid)
            folder.chmod(0o775)
        (self.bin / "ask").symlink_to(e2e.ASKLET)
        self.file = self.bin / "askParam.txt"
        self.file.write_text("-caption=Own group\n")
        os.chown(self.file, self.uid, self.gid)
        self.file.chmod(0o664)

    def check_as_user(self):
        return subprocess.run(["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}",
                               "--init-groups", str(self.bin / "ask"), "--check"],
                              env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)

    def test_a_group_of_the_user_s_own_and_then_one_that_another_joined(self):
        check = self.check_as_user()
        self.assertEqual(check.returncode, 0, check.stderr.decode())
        self.assertEqual(check.stderr, b"")
        self.assertIn("Own group", check.stdout.decode())
        subprocess.run(["gpasswd", "-a", "nobody", self.USER], check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        check = self.check_as_user()
        self.assertEqual(check.returncode, 1)
        self.assertIn(f"ask: {self.file} not read: {self.file} may be written by others",
                      check.stderr.decode().splitlines())
        self.assertNotIn("Own group", check.stdout.decode())


@unittest.skipUnless(IS_ROOT, "mounts a file system that forbids running programs")
class NoexecMountTest(e2e.Case):
    """An executable on a noexec mount is opened as a document: --check says
    why, and that chmod +x cannot change it."""

    def test_the_mount_is_named_and_chmod_is_not_advised(self):
        mount = self.dir / "noexec"
        mount.mkdir()
        subprocess.run(["mount", "-t", "tmpfs", "-o", "noexec", "tmpfs", str(mount)], check=True,
                       timeout=30)
        self.addCleanup(subprocess.run, ["umount", "-l", str(mount)], timeout=30)
        script = mount / "backup.sh"
        script.write_text("#!/bin/sh\necho backup\n")
        script.chmod(0o755)
        (self.dir / "askParam.txt").write_text(f"-command1={script}|-x\n")
        run = subprocess.run([str(self.program), "--check"], env=self.env, capture_output=True,
                             stdin=subprocess.DEVNULL, timeout=30)
        report = run.stdout.decode()
        self.assertEqual(1, run.returncode, report)
        self.assertIn(f"-command1={script}|-x cannot start as written: it lies on a mount that "
                      "forbids running programs (noexec), so it would be opened as a document, "
                      "whatever its mode: chmod +x cannot change that; keep it on a mount that "
                      "allows programs\n", report)
        # At the run, with no application for scripts, the failure says so too.
        (self.dir / "xdg-data" / "applications" / "asklet-test-text.desktop").unlink()
        terminal = e2e.Terminal(self, "-timeout=0")
        terminal.wait_for_text("could not be started.", "It lies on a mount that forbids")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(expected_exit_code=1)
        self.assert_nothing_started()


class ProgramNameTest(e2e.Case):
    """The program's own name (a link's) in the lines it writes, its control
    characters shown, not obeyed by the terminal."""

    program_name = "x\x1b]0;TITLE\x07\nask"

    def test_the_lines_without_a_box_name_the_link_visibly(self):
        self.write_parameters("-timeout=0")
        self.dir.chmod(0o777)  # the parameter file is not read: one line more
        run = subprocess.run([str(self.program)], env=self.env, stdin=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        self.assertEqual(run.returncode, 1)
        stderr = run.stderr.decode()
        self.assertNotIn("\x1b", stderr)
        self.assertNotIn("\x07", stderr)
        shown = "x^[]0;TITLE^G^Jask"
        self.assertIn(f"{shown}: {self.dir}/{shown}Param.txt not read: {self.dir} may be written "
                      "by others", stderr.splitlines())
        self.assertTrue(any(line.startswith(shown + ": no message box can be shown")
                            for line in stderr.splitlines()), stderr)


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


@unittest.skipUnless(IS_ROOT and not e2e.SANITIZED, "hides /proc in a mount namespace of its own")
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

    def test_started_programs_get_the_environment_without_a_path(self):
        # The default search path is Asklet's own; the user set none.
        document = self.dir / "notes.txt"
        document.write_text("notes\n")
        environment = self.dir / "environment"
        self.env["ASKLET_RECORD_ENVIRONMENT"] = str(environment)
        for command in (f"{e2e.RECORDER}|ran", str(document)):
            with self.subTest(command=command):
                self.record.unlink(missing_ok=True)
                environment.unlink(missing_ok=True)
                terminal = self.run_prompt(f"-command1={command}")
                terminal.assert_ended_cleanly()
                self.assertIsNotNone(self.recorded())
                variables = environment.read_text().splitlines()
                self.assertIn("ASKLET_RECORD=" + str(self.record), variables)
                self.assertEqual([v for v in variables if v.startswith("PATH=")], [])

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


class FailedStartStepTest(e2e.Case):
    def test_a_step_of_the_start_that_fails_is_a_command_that_could_not_start(self):
        # Preparing the started program's input from /dev/null fails.
        self.env["LD_PRELOAD"] = os.environ["ASKLET_FAILING_SPAWN_STEP"]
        self.env["ASAN_OPTIONS"] += " verify_asan_link_order=0"
        self.write_parameters(self.command1_recording("started"), "-timeout=0")
        terminal = e2e.Terminal(self)
        terminal.wait_for_text("could not be started.", "Cannot allocate memory", "[ OK ]")
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()


class InheritedDescriptorsTest(e2e.Case):
    def test_the_started_program_gets_the_standard_three_alone(self):
        # The program is given descriptor 7 open, as a careless caller would.
        listing = self.dir / "descriptors"
        lister = ("import sys; from os.path import exists; "
                  "beyond = [str(n) for n in range(3, 1024) if exists(f'/proc/self/fd/{n}')]; "
                  "open(sys.argv[1], 'w').write(' '.join(beyond) or 'none')")
        self.write_parameters(f'-command1={sys.executable}|-c "{lister}" {listing}', "-timeout=0")
        terminal = e2e.Terminal(self, line=f"exec 7</dev/null; {self.program}")
        terminal.assert_ended_cleanly()
        self.assertTrue(e2e.wait_for(lambda: listing.exists() and listing.read_text()))
        self.assertEqual("none", listing.read_text())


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


class LineWithoutValueTest(e2e.Case):
    """A long line whose value nothing takes (a comment, or an option that
    the command line gives) costs what its warning could quote, not its
    size: the peak of --check stays far below the file's size."""

    SIZE = 200 << 20  # the whole sweep's 1 GB shows the same peak

    def test_a_long_line_that_gives_no_value_costs_no_more_than_its_start(self):
        usage = self.dir / "rusage"
        self.env["ASKLET_RUSAGE"] = str(usage)
        rusage = str(pathlib.Path(e2e.RECORDER).with_name("rusage"))
        filler = b"free text " * 100_000
        for name, line, arguments in (("comment", b"# ", []),
                                      ("given option", b"-caption=", ["-caption=given"])):
            with self.subTest(name):
                with open(self.dir / "askParam.txt", "wb") as out:
                    out.write(b"-timeout=0\n" + line)
                    for _ in range(self.SIZE // len(filler)):
                        out.write(filler)
                    out.write(b"\n")
                usage.unlink(missing_ok=True)
                run = subprocess.run([rusage, str(self.program), "--check", *arguments],
                                     env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, timeout=60)
                self.assertEqual(run.returncode, 0, run.stdout)
                self.assertIn(b"-timeout=0   (parameter file, line 1)", run.stdout)
                peak = int(usage.read_text().split()[0]) << 10
                print(f"\n{self.SIZE >> 20} MB line, {name}: peak {peak >> 20} MiB",
                      file=sys.stderr)
                self.assertLess(peak, self.SIZE / 4, "peak memory")


@unittest.skipIf(e2e.SANITIZED, "a sanitizer's runtime needs more address space than the limit")
class MemoryLimitTest(e2e.Case):
    """Files larger than the memory that the process may take: the
    parameter file is read a line at a time, a value larger than the memory
    makes it unreadable, a shortcut starts nothing; none aborts."""

    LIMIT_MB = 400

    def big_file(self, path, head, size_mb, tail=b"", line_end=b"\n"):
        filler = b"free text " * 10_000 + line_end
        with open(path, "wb") as out:
            out.write(head)
            for _ in range((size_mb << 20) // len(filler)):
                out.write(filler)
            out.write(tail)

    def test_value_too_large_for_memory_gives_the_two_messages(self):
        # The lines read before memory ran out are not applied: no warning
        # speaks of them.
        path = self.dir / "askParam.txt"
        head = f"-bogusOption=1\n{self.command1_recording('no')}\n-text=".encode()
        self.big_file(path, head, 300, line_end=b"")
        self.assert_two_messages(e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB)), path)
        stderr = (self.dir / "stderr").read_text()
        self.assertIn("not enough memory is left to read it", stderr)
        self.assertNotIn("bogusOption", stderr)

    def assert_two_messages(self, terminal, path):
        terminal.wait_for_text(read_failed(path), "[ OK ]", timeout=60)
        terminal.press("Enter")
        terminal.wait_for_text(parse_failed(path))
        terminal.press("Enter")
        terminal.assert_ended_cleanly(1)
        self.assert_nothing_started()

    def test_parameter_file_larger_than_the_memory_is_read_a_line_at_a_time(self):
        self.big_file(self.dir / "askParam.txt", b"-caption=Fits\n", 450,
                      self.command1_recording("read").encode())
        terminal = e2e.Terminal(self, runner=memory_limit(self.LIMIT_MB))
        terminal.wait_for_text("Fits", "[ OK ]", timeout=30)
        terminal.press("Enter")
        terminal.assert_ended_cleanly()
        self.assert_recorded(["read"])

    def test_a_text_of_200_mb_costs_twice_its_size_and_less_memory_is_no_crash(self):
        # One line of 200 MB: the value, in UTF-16, takes 400 MiB, and the
        # file's text is never held beside it.
        path = self.dir / "askParam.txt"
        head = f"-caption=Huge text\n{self.command1_recording('huge')}\n-text=".encode()
        self.big_file(path, head, 200, b"\n", line_end=b"")
        for limit, shown in ((350, False), (550, True)):
            with self.subTest(limit=limit):
                terminal = e2e.Terminal(self, runner=memory_limit(limit))
                if shown:
                    terminal.wait_for_text("Huge text", "free text", "[ OK ]", timeout=60)
                    terminal.press("Enter")
                    terminal.assert_ended_cleanly()
                    self.assert_recorded(["huge"])
                else:
                    self.assert_two_messages(terminal, path)

    def test_a_large_value_costs_twice_its_size_on_every_path(self):
        # A value of 50 MB takes 100 MiB in UTF-16; its line of the file is
        # never held beside it, on the prompt, with a warning, nor in --check.
        size = 50 << 20
        usage = self.dir / "rusage"
        self.env["ASKLET_RUSAGE"] = str(usage)
        rusage = str(pathlib.Path(e2e.RECORDER).with_name("rusage"))
        for name, more in (("prompt", b""), ("warning", b"-bogusOption=1\n"), ("check", b"")):
            with self.subTest(name):
                head = f"-caption=Huge text\n-command1=true\n".encode() + more + b"-text="
                self.big_file(self.dir / "askParam.txt", head, 50, b"\n", line_end=b"")
                usage.unlink(missing_ok=True)
                if name == "check":
                    run = subprocess.run([rusage, str(self.program), "--check"], env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         timeout=60)
                    self.assertIn(b"characters in all", run.stdout)
                else:
                    terminal = e2e.Terminal(self, runner=(rusage,))
                    terminal.wait_for_text("Huge text", "free text", "[ OK ]", timeout=60)
                    terminal.press("Enter")
                    terminal.assert_ended_cleanly()
                    if more:
                        self.assertIn("-bogusOption=1", (self.dir / "stderr").read_text())
                peak = int(usage.read_text().split()[0]) << 10
                print(f"\n50 MB text, {name}: peak {peak >> 20} MiB", file=sys.stderr)
                self.assertLess(peak, 2.4 * size, "peak memory")

    def test_an_allocation_that_fails_on_the_prompt_thread_ends_the_run_with_a_message(self):
        # The prompt's own copy of the text, with its line breaks in, cannot
        # be allocated.
        self.env["LD_PRELOAD"] = os.environ["ASKLET_FAILING_LARGE_ALLOCATION"]
        self.write_parameters("-text=" + "line\\n" * 200_000, self.command1_recording("no"),
                              "-timeout=60000")
        terminal = e2e.Terminal(self)
        terminal.assert_ended_cleanly(1)
        self.assertEqual("ask: not enough memory; the run ends here\n",
                         (self.dir / "stderr").read_text())
        self.assert_nothing_started()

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
