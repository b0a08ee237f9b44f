# SPDX-License-Identifier: MIT
"""Reads the prompt as a screen reader does, over AT-SPI, and prints what it
found as JSON: run with the system's Python, where pyatspi is installed, in
the environment of the private accessibility bus.
    atspi_reader.py CAPTION
finds the alert or dialog named CAPTION in any application; prints null
while there is none."""

import json
import sys

import pyatspi


def states(accessible):
    names = {pyatspi.STATE_MODAL: "modal", pyatspi.STATE_FOCUSED: "focused",
             pyatspi.STATE_SENSITIVE: "sensitive", pyatspi.STATE_IS_DEFAULT: "default",
             pyatspi.STATE_FOCUSABLE: "focusable", pyatspi.STATE_EDITABLE: "editable"}
    held = accessible.getState()
    return sorted(name for state, name in names.items() if held.contains(state))


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def texts(parts):
    """The alert's texts as a screen reader reads them out: labels and
    static texts that are nobody's label nor description, in the order they
    stand on screen, top to bottom, then left to right."""
    found = []
    for part in parts:
        if part.getRole() not in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
            continue
        extents = part.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found.append(((extents.y, extents.x), {
            "role": part.getRoleName(), "name": part.name, "text": text_of(part),
            "states": states(part), "related": len(part.getRelationSet())}))
    return [text for _, text in sorted(found, key=lambda f: f[0])]


def read(caption):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None:
            continue
        for window in application:
            if window is None or window.name != caption:
                continue
            parts = list(walk(window))
            return {
                "role": window.getRoleName(),
                "name": window.name,
                "description": window.description,
                "states": states(window),
                "texts": texts(parts),
                "focused_texts": [text_of(p) for p in parts if p.getRole() in (
                    pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                    and "focused" in states(p)],
                "caret": [p.queryText().caretOffset for p in parts
                          if p.getRole() == pyatspi.ROLE_STATIC],
                "buttons": [{"name": b.name, "states": states(b)} for b in parts
                            if b.getRole() == pyatspi.ROLE_PUSH_BUTTON],
                "icons": [i.name for i in parts if i.getRole() in (pyatspi.ROLE_ICON,
                                                                   pyatspi.ROLE_IMAGE)],
                "labels": [text_of(label) for label in parts
                           if label.getRole() == pyatspi.ROLE_LABEL],
            }
    return None


print(json.dumps(read(sys.argv[1])))
