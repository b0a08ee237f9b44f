#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""HACKING.md's seam table against platform/: a row for every seam header,
every function and constant that a header declares named in its row, and
each file that the row names holding each of them; and its steps of adding
a platform naming every header and constant."""

import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLATFORM = ROOT / "platform"
COLUMN_FOLDERS = (PLATFORM / "posix", PLATFORM / "win32", ROOT / "tests/fake")
NOT_A_FILE = re.compile(r"^\(.*\)$")  # "(header only)", "(not called)"

# A declaration at namespace level that the header does not define: a
# function ending in ");" or an extern constant.
DECLARED = re.compile(
    r"^(?!constexpr|inline|template|using|struct|class|enum|namespace|#|\}|//)"
    r"(?:\[\[\w+\]\]\s*)?(?:extern\s+const\s+)?[\w:<>*&]+(?:\s+[\w:<>*&]+)*?[\s*&]+"
    r"(\w+)(?:\([^;{]*\))?;", re.M)


def declared_names(header):
    text = re.sub(r"//[^\n]*", "", header.read_text())
    return sorted(set(DECLARED.findall(text)))


def seam_rows():
    text = (ROOT / "HACKING.md").read_text()
    section = text.split("\n### The seam\n", 1)[1].split("\n#", 1)[0]
    rows = {}
    for line in section.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 5 and cells[0].startswith("`"):
            rows[cells[0].strip("`")] = cells[1:]
    return rows


def implementation(cell, folder):
    name = cell.strip("`")
    return PLATFORM / name if "/" in name else folder / name


class SeamTable(unittest.TestCase):
    def test_every_seam_header_has_a_row_and_every_row_a_header(self):
        headers = sorted(path.name for path in PLATFORM.glob("*.h"))
        self.assertEqual(sorted(seam_rows()), headers)

    def test_each_row_names_what_its_header_declares_and_where_it_is_made(self):
        for header, (declares, *columns) in seam_rows().items():
            with self.subTest(header):
                names = declared_names(PLATFORM / header)
                for name in names:
                    self.assertIn(f"`{name}`", declares, f"{header}'s row")
                for cell, folder in zip(columns, COLUMN_FOLDERS):
                    if NOT_A_FILE.match(cell):
                        continue
                    path = implementation(cell, folder)
                    self.assertTrue(path.is_file(), f"{header}: {path} does not exist")
                    source = path.read_text()
                    for name in names:
                        self.assertTrue(re.search(rf"\b{name}\b", source),
                                        f"{header}: {path} lacks {name}")

    def test_adding_a_platform_names_every_header_and_constant_to_make(self):
        text = (ROOT / "HACKING.md").read_text()
        steps = text.split("\n## Adding a platform\n", 1)[1].split("\n## ", 1)[0]
        for header in PLATFORM.glob("*.h"):
            self.assertIn(f"`{header.name}`", steps)
            source = header.read_text()
            for constant in re.findall(r"^extern const \w+ (\w+);", source, re.M):
                self.assertIn(f"`{constant}`", steps, header.name)

    def test_declarations_are_found(self):
        self.assertEqual(declared_names(PLATFORM / "module.h"),
                         ["GetModuleFileNameW", "pathSeparator"])
        self.assertIn("endForLackOfMemory", declared_names(PLATFORM / "memory_exhausted.h"))


if __name__ == "__main__":
    unittest.main()
