#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a user gets: the .deb pair (their files, fields and copyright,
Debian's checker, the program alone in a root of its own and with the GTK
package on a display), the Windows zip, and the README's install: a plain
build without GoogleTest, `cmake --install --strip`, the first launcher and
the uninstall.

    ASKLET_DEB=... ASKLET_GTK_DEB=... ASKLET_ZIP=... package_test.py -v"""

import gzip
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest
import zipfile

DEB = pathlib.Path(os.environ["ASKLET_DEB"])
GTK_DEB = pathlib.Path(os.environ["ASKLET_GTK_DEB"])
ZIP = pathlib.Path(os.environ["ASKLET_ZIP"])
SOURCE = pathlib.Path(__file__).resolve().parents[3]
IS_ROOT = os.geteuid() == 0

# The end-to-end fixture runs the program that ASKLET names: the one unpacked
# from the package, in a scratch folder; the GTK package is unpacked beside.
UNPACKED = pathlib.Path(tempfile.mkdtemp(prefix="asklet-deb-"))
GTK_UNPACKED = pathlib.Path(tempfile.mkdtemp(prefix="asklet-gtk-deb-"))
for package, folder in ((DEB, UNPACKED), (GTK_DEB, GTK_UNPACKED)):
    subprocess.run(["dpkg-deb", "-x", str(package), str(folder)], check=True, timeout=60)
os.environ["ASKLET"] = str(UNPACKED / "usr/bin/asklet")
from e2e_suites.docs.readme import CODE_BLOCK, blocks  # noqa: E402
from e2e_suites.posix import e2e  # noqa: E402
from e2e_suites.xvfb_display import start_xvfb  # noqa: E402

VERSION = re.fullmatch(r"asklet_([^_]+)_[^_]+\.deb", DEB.name).group(1)
DOC = "usr/share/doc/asklet"
MULTIARCH = subprocess.run(["gcc", "-print-multiarch"], stdout=subprocess.PIPE, text=True,
                           check=True).stdout.strip()
MODULE = f"usr/lib/{MULTIARCH}/asklet/asklet-desktop.so"
PACKAGE_FILES = {
    "usr/bin/asklet": "-rwxr-xr-x",
    "usr/share/man/man1/asklet.1.gz": "-rw-r--r--",
    "usr/share/locale/ja/LC_MESSAGES/asklet.mo": "-rw-r--r--",
    "usr/share/bash-completion/completions/asklet": "-rw-r--r--",
    "usr/share/zsh/vendor-completions/_asklet": "-rw-r--r--",
    "usr/share/fish/vendor_completions.d/asklet.fish": "-rw-r--r--",
    f"{DOC}/README.md": "-rw-r--r--",
    f"{DOC}/asklet.html": "-rw-r--r--",
    f"{DOC}/changelog.gz": "-rw-r--r--",
    f"{DOC}/copyright": "-rw-r--r--",
    f"{DOC}/examples/askletParam.txt": "-rw-r--r--",
    f"{DOC}/examples/backup-ask.desktop": "-rw-r--r--",
}
GTK_PACKAGE_FILES = {
    MODULE: "-rw-r--r--",
    "usr/share/doc/asklet-gtk/changelog.gz": "-rw-r--r--",
    "usr/share/doc/asklet-gtk/copyright": "-rw-r--r--",
}
# A link to a picture in a README: ![...](docs/name.png).
PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+\.png)\)")
# Words that tell of Linux, which the Windows README must not need.
LINUX_WORDS = ("Linux", "Debian", "cron", "systemd", "systemctl", "man asklet", "asklet.1",
               "GTK", "terminal", "/usr", "~/", "$HOME", "apt ", "sudo", "cpack")


def pictures(readme):
    return set(PICTURE.findall(readme))


def tearDownModule():
    shutil.rmtree(UNPACKED, ignore_errors=True)
    shutil.rmtree(GTK_UNPACKED, ignore_errors=True)


def run(*command, check=False, **options):
    """The finished command; with check, a failure names what it printed."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=300, **options)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result


def field(package, name):
    return run("dpkg-deb", "--field", str(package), name, check=True).stdout.strip()


def depends(package):
    return {entry.split()[0] for entry in field(package, "Depends").split(",")}


def copyright_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, each a dict of
    its fields (continuation lines joined, " ." as an empty line)."""
    paragraphs = []
    for block in text.strip("\n").split("\n\n"):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith(" "):
                fields[name] += "\n" + ("" if line == " ." else line[1:])
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def licence_text():
    """The permission notice and the disclaimer of LICENSE, without its title
    and copyright line."""
    return (SOURCE / "LICENSE").read_text().split("\n\n", 2)[2].strip()


class DebianPackages(e2e.Case):
    def test_hold_the_files_in_their_places_owned_by_root(self):
        shown = pictures((UNPACKED / DOC / "README.md").read_text())
        self.assertTrue(shown, "the README shows no picture")
        wanted = PACKAGE_FILES | {f"{DOC}/{picture}": "-rw-r--r--" for picture in shown}
        for package, expected in ((DEB, wanted), (GTK_DEB, GTK_PACKAGE_FILES)):
            listing = run("dpkg-deb", "--contents", str(package), check=True).stdout
            files = {}
            for line in listing.splitlines():
                mode, owner, _size, _date, _time, path = line.split(None, 5)
                self.assertEqual(owner, "root/root", line)
                if not mode.startswith("d"):
                    files[path.removeprefix("./")] = mode
                else:
                    self.assertEqual(mode, "drwxr-xr-x", line)
            self.assertEqual(files, expected, package.name)

    def test_every_picture_of_the_readme_is_where_its_link_points(self):
        readme = UNPACKED / DOC / "README.md"
        for picture in pictures(readme.read_text()):
            shown = readme.parent / picture
            self.assertTrue(shown.is_file(), picture)
            self.assertEqual(shown.read_bytes()[:8], b"\x89PNG\r\n\x1a\n", picture)

    def test_program_looks_for_its_module_where_the_gtk_package_puts_it(self):
        # The folder is compiled in: a program built for /usr/local would
        # look there and show no GTK dialog once installed from the package.
        program = (UNPACKED / "usr/bin/asklet").read_bytes()
        folder = "/" + MODULE.rsplit("/", 1)[0]
        self.assertTrue(folder.encode() + b"\0" in program, f"no {folder} in the program")
        self.assertFalse(b"/usr/local/" in program, "the program was built for /usr/local")

    def test_fields_name_the_packages_their_maintainer_and_what_they_need(self):
        for package, name in ((DEB, "asklet"), (GTK_DEB, "asklet-gtk")):
            self.assertEqual(field(package, "Package"), name)
            self.assertEqual(field(package, "Version"), VERSION)
            self.assertEqual(field(package, "Architecture"),
                             run("dpkg", "--print-architecture", check=True).stdout.strip())
            maintainer = field(package, "Maintainer")
            self.assertRegex(maintainer, r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
            self.assertNotIn("example.org", maintainer)
            homepage = run("dpkg-deb", "--field", str(package), "Homepage").stdout.strip()
            self.assertRegex(homepage, r"^(https://(?!example\.org)\S+)?$")
            self.assertGreater(len(field(package, "Description").splitlines()), 3,
                               f"{name} has no long description")
        # A server takes the program without GTK: it needs the C library alone.
        self.assertEqual(depends(DEB), {"libc6"})
        self.assertEqual(field(DEB, "Recommends"), "asklet-gtk")
        self.assertIn(f"asklet (= {VERSION})", field(GTK_DEB, "Depends"))
        self.assertTrue({"libc6", "libgtk-3-0", "libglib2.0-0"} <= depends(GTK_DEB))

    def test_debian_checker_finds_no_error_and_no_warning(self):
        result = run("lintian", "--fail-on", "error,warning", "--tag-display-limit", "0",
                     str(DEB), str(GTK_DEB))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^[EW]: ")

    def test_copyright_is_machine_readable_and_names_the_mit_licence(self):
        for folder in (UNPACKED / DOC, GTK_UNPACKED / "usr/share/doc/asklet-gtk"):
            header, files, licence = copyright_paragraphs((folder / "copyright").read_text())
            self.assertEqual(header["Format"],
                             "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
            self.assertEqual(header["Upstream-Name"], "asklet")
            self.assertEqual((files["Files"], files["License"]), ("*", "MIT"))
            self.assertIn("the Asklet authors", files["Copyright"])
            self.assertEqual(licence["License"].split("\n", 1)[0], "MIT")
            self.assertEqual(licence["License"].split("\n", 1)[1], licence_text())

    def test_installed_documents_speak_of_the_prefix_they_are_installed_in(self):
        # Each path of Asklet's that the README's commands name is in a
        # package; none lies below another prefix.
        readme = (UNPACKED / DOC / "README.md").read_text()
        named = set()
        for _kind, block in CODE_BLOCK.findall(readme):
            self.assertNotIn("/usr/local", block)
            named |= set(re.findall(r"(?<![\w.~}])/usr/[\w./-]*asklet[\w./-]*", block))
        for path in named:
            self.assertTrue((UNPACKED / path[1:]).exists() or (GTK_UNPACKED / path[1:]).exists(),
                            f"the README names {path}, which no package holds")
        page = gzip.decompress((UNPACKED / "usr/share/man/man1/asklet.1.gz").read_bytes()).decode()
        self.assertNotIn("install_manifest", page)
        self.assertNotIn("/usr/local", page)
        html = (UNPACKED / DOC / "asklet.html").read_text()
        self.assertIn("<title>ASKLET(1)</title>", html)
        self.assertIn(f"/usr/lib/{MULTIARCH}/asklet/asklet-desktop.so", html)

    def test_menu_entry_is_valid_and_puts_backup_into_the_menu(self):
        entry = UNPACKED / DOC / "examples/backup-ask.desktop"
        result = run("desktop-file-validate", str(entry))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn("\nName=Backup?\n", entry.read_text())
        self.assertIn("\nExec=backup-ask\n", entry.read_text())

    def test_unpacked_program_tells_its_version_and_licence(self):
        result = run(os.environ["ASKLET"], "--version", stdin=subprocess.DEVNULL,
                     start_new_session=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(VERSION, result.stdout)
        self.assertIn("MIT licence", result.stdout)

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


@unittest.skipUnless(IS_ROOT and shutil.which("unshare"),
                     "a root of its own and a /usr overlay need root's mounts")
class InstalledPackages(e2e.Case):
    """The packages as installed, without installing them on this machine:
    in a mount namespace of its own, the program alone in a root that holds
    the asklet package and the C library, nothing else; and both packages
    laid over /usr."""

    def test_program_alone_asks_on_the_terminal_though_a_display_is_named(self):
        root = self.dir / "root"
        run("dpkg-deb", "-x", str(DEB), str(root), check=True)
        loader = pathlib.Path("/lib64/ld-linux-x86-64.so.2")
        libc = pathlib.Path(f"/lib/{MULTIARCH}/libc.so.6")
        for library in (loader, libc):
            (root / library.parent.relative_to("/")).mkdir(parents=True, exist_ok=True)
            shutil.copy(library.resolve(), root / library.relative_to("/"))
        for folder in ("dev", "proc", "tmp"):
            (root / folder).mkdir()
        (root / "usr/bin/askletParam.txt").write_text(
            "-caption=Alone\n-text=Only the C library here\n-buttonType=OKCANCEL\n"
            "-timeout=60000\n")
        line = ("unshare --mount --fork sh -c " + shlex.quote(
            f"mount --rbind /dev {root}/dev && mount -t proc proc {root}/proc && "
            f"DISPLAY=:99 exec chroot {root} /usr/bin/asklet"))
        terminal = e2e.Terminal(self, line=line)
        terminal.wait_for_text("Alone", "Only the C library here", "OK", "Cancel")
        terminal.press("Escape")
        self.assertEqual(terminal.exit_code(), 0)
        stderr = (self.dir / "stderr").read_text()
        self.assertIn("no desktop module", stderr)

    def test_with_the_gtk_package_the_prompt_is_a_dialog(self):
        server, display = start_xvfb()
        self.addCleanup(self.end, server)
        lower = self.dir / "lower"
        for package in (DEB, GTK_DEB):
            run("dpkg-deb", "-x", str(package), str(lower), check=True)
        (lower / "usr/bin/askletParam.txt").write_text(
            "-caption=From asklet-gtk\n-text=A dialog\n-timeout=3000\n"
            + self.command1_recording("timeout") + "\n")
        script = (f"mount -t overlay overlay -o lowerdir={lower}/usr:/usr /usr && "
                  "exec /usr/bin/asklet")
        program = subprocess.Popen(["unshare", "--mount", "--fork", "sh", "-c", script],
                                   env={**self.env, "DISPLAY": display},
                                   stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   start_new_session=True)
        self.addCleanup(self.end, program)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "From asklet-gtk"], env={**self.env, "DISPLAY": display},
                                stdout=subprocess.PIPE, timeout=20)
        self.assertEqual(window.returncode, 0, "no dialog on the display")
        self.assert_recorded(["timeout"])
        _, stderr = program.communicate(timeout=20)
        self.assertEqual(program.returncode, 0, stderr)
        self.assertEqual(stderr.decode(), "")


class WindowsZip(unittest.TestCase):
    def setUp(self):
        self.archive = zipfile.ZipFile(ZIP)
        self.addCleanup(self.archive.close)
        self.folder = ZIP.name.removesuffix(".zip")

    def text(self, name):
        """A text file of the zip, which has Windows line ends throughout."""
        raw = self.archive.read(f"{self.folder}/{name}")
        self.assertNotRegex(raw, rb"[^\r]\n", f"{name}: a line end without its carriage return")
        return raw.decode("utf-8").replace("\r\n", "\n")

    def test_holds_the_program_its_documents_and_a_parameter_file_beside_it(self):
        self.assertEqual(set(self.archive.namelist()),
                         {f"{self.folder}/{name}" for name in
                          ("asklet.exe", "askletParam.txt", "README.txt", "LICENSE.txt",
                           "asklet.html")})
        self.assertTrue(self.archive.read(f"{self.folder}/asklet.exe").startswith(b"MZ"))
        # Commands that Windows has: the example of the Linux program would
        # start nothing there.
        parameters = self.archive.read(f"{self.folder}/askletParam.txt").decode("utf-8")
        self.assertIn("-command1=notepad.exe", parameters.splitlines())

    def test_licence_is_the_mit_licence_of_the_source(self):
        self.assertEqual(self.text("LICENSE.txt"), (SOURCE / "LICENSE").read_text())

    def test_readme_is_written_for_windows(self):
        readme = self.text("README.txt")
        for linux in LINUX_WORDS:
            self.assertNotIn(linux, readme)
        for windows in ("Task Scheduler", "schtasks", "Win+R", "cmd", "--check",
                        "5 seconds", "preselected", "asklet.html", "LICENSE.txt",
                        'asklet.exe -text="Back up now?" -caption=Backup'):
            self.assertIn(windows, readme)
        self.assertTrue(readme.startswith(f"Asklet {VERSION} for Windows\n"), readme[:80])

    def test_manual_is_the_manual_page_as_html(self):
        html = self.archive.read(f"{self.folder}/asklet.html").decode("utf-8")
        self.assertIn("<title>ASKLET(1)</title>", html)
        for section in ("OPTIONS", "PARAMETER_FILE", "COMMANDS", "EXIT_STATUS"):
            self.assertIn(f'id="{section}"', html)
        self.assertIn(f"asklet {VERSION}", html)

    def test_build_tree_runs_as_the_readme_says(self):
        # wine build-win32/asklet.exe reads the file beside it.
        self.assertEqual((ZIP.parent / "askletParam.txt").read_bytes(),
                         (SOURCE / "examples/windows/askletParam.txt").read_bytes())

    def test_program_is_stripped(self):
        with tempfile.TemporaryDirectory() as folder:
            self.archive.extractall(folder)
            program = next(pathlib.Path(folder).glob("*/asklet.exe"))
            sections = run("x86_64-w64-mingw32-objdump", "--section-headers", str(program),
                           check=True).stdout
        self.assertNotIn(".debug_", sections)


def readme_block(heading, first_line):
    """The README's shell block under `heading` that begins with `first_line`."""
    found = [block for block in blocks(heading, "sh") if block.startswith(first_line)]
    if not found:
        raise AssertionError(f"no block {first_line!r} under {heading!r} in the README")
    return found[0]


class InstallAndFirstLauncher(e2e.Case):
    """The README's install section on a machine without GoogleTest: the plain
    build makes the program and no tests, `cmake --install --strip` lays it
    out in the size the README tells, the first launcher is made and run by
    the README's own commands, and its uninstall leaves nothing behind."""

    def test_plain_build_stripped_install_first_launcher_then_uninstall(self):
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
        told = re.search(r"about (\d+) KiB stripped", (SOURCE / "README.md").read_text())
        self.assertTrue(told, "the README tells no size")
        self.assertAlmostEqual(program.stat().st_size / 1024, int(told.group(1)),
                               delta=int(told.group(1)) * 0.1)
        self.assertTrue((prefix / "lib/asklet/asklet-desktop.so").is_file())
        self.assertTrue((prefix / "share/man/man1/asklet.1.gz").is_file())
        self.assertTrue((prefix / "share/doc/asklet/asklet.html").is_file())

        # The first launcher, by the README's commands up to its --check.
        home = self.dir / "home"
        home.mkdir()
        self.env.update(HOME=str(home), PATH=f"{prefix}/bin:{self.env['PATH']}")
        commands = readme_block("## The first launcher", "mkdir -p ~/.local/bin")
        made = commands[:commands.index("./backup-ask ") + len("./backup-ask --check")]
        self.assertTrue(made.endswith("--check"), made)
        checked = run("sh", "-c", made, env=self.env, stdin=subprocess.DEVNULL,
                      start_new_session=True)
        launcher = home / ".local/bin/backup-ask"
        self.assertEqual(launcher.resolve(), program.resolve())
        self.assertIn(f"Parameter file: {launcher}Param.txt", checked.stdout, checked.stderr)
        self.assertIn("-caption=Backup   (parameter file, line 2)", checked.stdout)
        terminal = e2e.Terminal(self, line="(cd ~/.local/bin && ./backup-ask)")
        terminal.wait_for_text("Backup", "Start the backup now?", "Yes", "No")
        terminal.press("n")  # No, which the file gives no command
        self.assertEqual(terminal.exit_code(), 0)

        # The uninstall, as the README says it for a prefix of one's own.
        uninstall = readme_block("### Uninstalling", "xargs")
        uninstall = uninstall.replace("sudo ", "").replace("build/", f"{build}/")
        removed = run("sh", "-e", "-c", uninstall)
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual([path for path in prefix.rglob("*") if not path.is_dir()], [])
        self.assertEqual([path for path in prefix.rglob("*asklet*")], [])


if __name__ == "__main__":
    unittest.main()
