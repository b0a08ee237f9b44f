# SPDX-License-Identifier: MIT
"""Prints, as JSON, the texts that AT-SPI gives of the visible windows of this
name, as a screen reader reads them: the window's name and the name or the
text of each of its parts. Run with the system's Python, which has GObject
introspection, on the session bus of the program that is read."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def texts(accessible, found):
    name = accessible.get_name()
    if name:
        found.append(name)
    text = accessible.get_text_iface()
    if text is not None:
        content = text.get_text(0, text.get_character_count())
        if content and content != name:
            found.append(content)
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            texts(child, found)


def main(title):
    desktop = Atspi.get_desktop(0)
    windows = []
    for a in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(a)
        if application is None:
            continue
        for w in range(application.get_child_count()):
            window = application.get_child_at_index(w)
            if window is not None and window.get_name() == title:
                found = []
                texts(window, found)
                windows.append(found)
    print(json.dumps(windows))


if __name__ == "__main__":
    main(sys.argv[1])
