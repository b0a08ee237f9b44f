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
             pyatspi.STATE_SENSITIVE: "sensitive", pyatspi.STATE_IS_DEFAULT: "default"}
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


def described_by(window):
    for relation in window.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_DESCRIBED_BY:
            target = relation.getTarget(0)
            return {"role": target.getRoleName(), "text": text_of(target)}
    return None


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
                "described_by": described_by(window),
                "buttons": [{"name": b.name, "states": states(b)} for b in parts
                            if b.getRole() == pyatspi.ROLE_PUSH_BUTTON],
                "icons": [i.name for i in parts if i.getRole() in (pyatspi.ROLE_ICON,
                                                                   pyatspi.ROLE_IMAGE)],
                "labels": [text_of(label) for label in parts
                           if label.getRole() == pyatspi.ROLE_LABEL],
            }
    return None


print(json.dumps(read(sys.argv[1])))
