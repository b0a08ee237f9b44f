#!/usr/bin/env python3
"""What a user gets: the .deb (its files, its fields, Debian's checker, and
the program unpacked from it, run on a terminal), the Windows zip, and the
README's install: a plain build without GoogleTest, `cmake --install --strip`
and the first launcher.

    ASKLET_DEB=... ASKLET_ZIP=... package_test.py -v"""

import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

DEB = pathlib.Path(os.environ["ASKLET_DEB"])
ZIP = pathlib.Path(os.environ["ASKLET_ZIP"])
SOURCE = pathlib.Path(__file__).resolve().parents[3]

# The end-to-end fixture runs the program that ASKLET names: the one unpacked
# from the package, in a scratch folder.
UNPACKED = pathlib.Path(tempfile.mkdtemp(prefix="asklet-deb-"))
subprocess.run(["dpkg-deb", "-x", str(DEB), str(UNPACKED)], check=True, timeout=60)
os.environ["ASKLET"] = str(UNPACKED / "usr/bin/asklet")
from e2e_suites.posix import e2e  # noqa: E402

VERSION = re.fullmatch(r"asklet_([^_]+)_[^_]+\.deb", DEB.name).group(1)
DOC = "usr/share/doc/asklet"
PACKAGE_FILES = {
    "usr/bin/asklet": "-rwxr-xr-x",
    "usr/lib/asklet/asklet-desktop.so": "-rw-r--r--",
    "usr/share/man/man1/asklet.1.gz": "-rw-r--r--",
    "usr/share/locale/ja/LC_MESSAGES/asklet.mo": "-rw-r--r--",
    f"{DOC}/README.md": "-rw-r--r--",
    f"{DOC}/changelog.gz": "-rw-r--r--",
    f"{DOC}/copyright": "-rw-r--r--",
    f"{DOC}/examples/askletParam.txt": "-rw-r--r--",
    f"{DOC}/examples/backup-ask.desktop": "-rw-r--r--",
}
# A link to a picture in a README: ![...](docs/name.png).
PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+\.png)\)")


def pictures(readme):
    return set(PICTURE.findall(readme))


def tearDownModule():
    shutil.rmtree(UNPACKED, ignore_errors=True)


def run(*command, check=False, **options):
    """The finished command; with check, a failure names what it printed."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=300, **options)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result


def field(name):
    return run("dpkg-deb", "--field", str(DEB), name, check=True).stdout.strip()


class DebianPackage(e2e.Case):
    def test_holds_the_files_in_their_places_owned_by_root(self):
        listing = run("dpkg-deb", "--contents", str(DEB), check=True).stdout.splitlines()
        files = {}
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", line)
            if not mode.startswith("d"):
                files[path.removeprefix("./")] = mode
            else:
                self.assertEqual(mode, "drwxr-xr-x", line)
        shown = pictures((UNPACKED / DOC / "README.md").read_text())
        self.assertTrue(shown, "the README shows no picture")
        self.assertEqual(files, PACKAGE_FILES | {f"{DOC}/{picture}": "-rw-r--r--"
                                                 for picture in shown})

    def test_every_picture_of_the_readme_is_where_its_link_points(self):
        readme = UNPACKED / DOC / "README.md"
        for picture in pictures(readme.read_text()):
            shown = readme.parent / picture
            self.assertTrue(shown.is_file(), picture)
            self.assertEqual(shown.read_bytes()[:8], b"\x89PNG\r\n\x1a\n", picture)

    def test_program_looks_for_its_module_where_the_package_puts_it(self):
        # The folder is compiled in: a program built for /usr/local would
        # look there and show no GTK dialog once installed from the package.
        program = (UNPACKED / "usr/bin/asklet").read_bytes()
        self.assertTrue(b"/usr/lib/asklet\0" in program, "no /usr/lib/asklet in the program")
        self.assertFalse(b"/usr/local/" in program, "the program was built for /usr/local")

    def test_fields_name_the_package_its_maintainer_and_what_it_needs(self):
        self.assertEqual(field("Package"), "asklet")
        self.assertEqual(field("Version"), VERSION)
        self.assertEqual(field("Architecture"),
                         run("dpkg", "--print-architecture", check=True).stdout.strip())
        self.assertRegex(field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        self.assertRegex(field("Homepage"), r"^https://")
        description = field("Description").splitlines()
        self.assertGreater(len(description), 3, "no long description")
        # Computed from the binaries: GTK for the module, the C library for both.
        depends = {entry.split()[0] for entry in field("Depends").split(",")}
        self.assertTrue({"libc6", "libgtk-3-0", "libglib2.0-0"} <= depends, depends)

    def test_debian_checker_finds_no_error(self):
        result = run("lintian", "--fail-on", "error", "--no-tag-display-limit", str(DEB))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^E: ")

    def test_menu_entry_is_valid_and_puts_backup_into_the_menu(self):
        entry = UNPACKED / DOC / "examples/backup-ask.desktop"
        result = run("desktop-file-validate", str(entry))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn("\nName=Backup?\n", entry.read_text())
        self.assertIn("\nExec=backup-ask\n", entry.read_text())

    def test_unpacked_program_tells_its_version(self):
        result = run(os.environ["ASKLET"], "--version", stdin=subprocess.DEVNULL,
                     start_new_session=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(VERSION, result.stdout)

    def test_unpacked_program_asks_on_the_terminal_and_starts_the_answer(self):
        beside = UNPACKED / "usr/bin/askletParam.txt"
        beside.write_text("-caption=From the package\n-text=Unpacked and asking\n"
                          "-buttonType=YESNO\n-timeout=60000\n"
                          + self.command1_recording("yes") + "\n")
        self.addCleanup(beside.unlink)
        terminal = e2e.Terminal(self, invoke=os.environ["ASKLET"])
        terminal.wait_for_text("From the package", "Unpacked and asking", "Yes", "No")
        terminal.press("Enter")
        self.assert_recorded(["yes"])
        terminal.assert_ended_cleanly()


class WindowsZip(unittest.TestCase):
    def test_holds_the_program_its_readme_and_a_parameter_file_beside_it(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = set(archive.namelist())
            folder = ZIP.name.removesuffix(".zip")
            self.assertEqual(names, {f"{folder}/asklet.exe", f"{folder}/README.txt",
                                     f"{folder}/askletParam.txt"})
            self.assertTrue(archive.read(f"{folder}/asklet.exe").startswith(b"MZ"))
            parameters = archive.read(f"{folder}/askletParam.txt").decode("utf-8")
        # Commands that Windows has: the example of the Linux program would
        # start nothing there.
        self.assertIn("-command1=notepad.exe", parameters.splitlines())

    def test_readme_is_the_windows_part_of_the_readme_without_pictures(self):
        with zipfile.ZipFile(ZIP) as archive:
            folder = ZIP.name.removesuffix(".zip")
            raw = archive.read(f"{folder}/README.txt")
        self.assertNotRegex(raw, rb"[^\r]\n", "a line end without its carriage return")
        readme = raw.decode("utf-8").replace("\r\n", "\n")
        self.assertEqual(pictures(readme), set())
        self.assertNotIn("](docs/", readme)
        # What it is, the parameter file, the Windows notes and where the
        # manual is, as the README says them, and nothing of Linux's.
        paragraphs = (SOURCE / "README.md").read_text().split("\n\n")
        for start in ("## What Asklet is", "### Setting it up", "Put `asklet.exe` into a folder",
                      "### What differs on Windows", "The full manual is"):
            wanted = [p for p in paragraphs if p.startswith(start)]
            self.assertEqual(len(wanted), 1, start)
            self.assertIn(wanted[0], readme)
        for linux in ("crontab", "systemctl", "tools/install-dependencies", "cpack"):
            self.assertNotIn(linux, readme)

    def test_program_is_stripped(self):
        with tempfile.TemporaryDirectory() as folder:
            with zipfile.ZipFile(ZIP) as archive:
                archive.extractall(folder)
            program = next(pathlib.Path(folder).glob("*/asklet.exe"))
            sections = run("x86_64-w64-mingw32-objdump", "--section-headers", str(program),
                           check=True).stdout
        self.assertNotIn(".debug_", sections)


class InstallAndFirstLauncher(e2e.Case):
    """The README's install section on a machine without GoogleTest: the plain
    build makes the program and no tests, `cmake --install --strip` lays it
    out, and the first launcher, a link with the example parameter file
    beside it, asks and starts the answer."""

    def test_plain_build_stripped_install_then_the_first_launcher_runs(self):
        build, prefix = self.dir / "build", self.dir / "prefix"
        configured = run("cmake", "-S", str(SOURCE), "-B", str(build),
                         f"-DCMAKE_INSTALL_PREFIX={prefix}",
                         "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", check=True)
        self.assertIn("the tests are not built", configured.stdout)
        run("cmake", "--build", str(build), "--parallel", "2", check=True)
        self.assertFalse((build / "tests/asklet_unit_tests").exists())
        run("cmake", "--install", str(build), "--strip", check=True)
        program = prefix / "bin/asklet"
        kind = run("file", "-b", str(program), check=True).stdout
        self.assertIn("stripped", kind)
        self.assertNotIn("not stripped", kind)
        self.assertLess(program.stat().st_size, 2 * 1024 * 1024)
        # The build tree is no place for the installed program's module or
        # catalogues: whoever may write there later would choose its code.
        self.assertNotIn(str(build).encode(), program.read_bytes())
        self.assertTrue((prefix / "lib/asklet/asklet-desktop.so").is_file())
        self.assertTrue((prefix / "share/man/man1/asklet.1.gz").is_file())
        example = prefix / "share/doc/asklet/examples/askletParam.txt"

        launcher = self.dir / "bin/asklet-demo"
        launcher.parent.mkdir()
        launcher.symlink_to(program)
        shutil.copy(example, self.dir / "bin/asklet-demoParam.txt")
        terminal = e2e.Terminal(self, invoke=str(launcher))
        terminal.wait_for_text("Asklet demo", "Yes", "No", "Cancel")
        terminal.press("Enter")
        terminal.wait_for_text("Yes: it is")
        terminal.assert_ended_cleanly()


if __name__ == "__main__":
    unittest.main()
