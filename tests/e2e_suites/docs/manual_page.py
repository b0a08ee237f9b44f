# SPDX-License-Identifier: MIT
"""Reading the option list out of the manual page as man renders it, and out
of any text that lists options the same way (the program's --help)."""

import os
import re
import subprocess

# An option at the start of a line, and those that follow it after commas:
# "-buttonType=set", "-h, --help", "--version".
OPTION = r"--?[A-Za-z][A-Za-z0-9]*=?"
LEADING_OPTIONS = re.compile(rf"^\s*({OPTION})[^\s,]*((?:,\s*{OPTION}[^\s,]*)*)")


def rendered(page, *man_options):
    """The page as man shows it in an 80-column UTF-8 terminal, as plain
    text, with what man and groff said on standard error."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANROFFSEQ="")
    env.pop("MAN_KEEP_FORMATTING", None)
    result = subprocess.run(["man", *man_options, "-l", page], env=env, timeout=30,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return result.stdout.decode(), result.stderr.decode()


def section(text, heading):
    """The lines of one section of a rendered page, its heading left out."""
    lines = text.splitlines()
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines))
                if lines[i] and not lines[i][0].isspace()), len(lines))
    return lines[start:end]


def listed_options(lines):
    """The options that begin the lines, with an option value's name cut off:
    "-timeout=milliseconds" gives "-timeout=". """
    found = set()
    for line in lines:
        match = LEADING_OPTIONS.match(line)
        if match:
            found.add(match.group(1))
            found.update(re.findall(rf",\s*({OPTION})", match.group(2)))
    return found
