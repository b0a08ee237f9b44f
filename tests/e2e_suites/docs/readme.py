# SPDX-License-Identifier: MIT
"""The README's parts and the code blocks in them, as a user copies them."""

import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parents[3]
# A fenced block of a Markdown file, with its kind: ```sh ... ```.
CODE_BLOCK = re.compile(r"^```(\w*)\n(.*?)^```$", re.M | re.S)
# A heading; a comment in a block begins with no capital.
HEADING = re.compile(r"\n#+ [A-Z]")


def part(heading, readme=None):
    """The README's text from `heading` to the next heading."""
    readme = readme or (SOURCE / "README.md").read_text()
    start = readme.index(heading + "\n") + len(heading) + 1
    end = HEADING.search(readme, start)
    return readme[start:end.start() if end else None]


def blocks(heading, kind):
    """The code blocks of that kind ("sh", "ini", "text") under `heading`."""
    return [block for found, block in CODE_BLOCK.findall(part(heading)) if found == kind]
