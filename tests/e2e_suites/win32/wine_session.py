#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Starts and stops the Windows desktop that the Wine tests share: an Xvfb
display of its own, a fresh Wine prefix in a temporary folder with a Japanese
font linked into Wine's dialog font (Debian's fonts-noto-cjk, found through
fontconfig) unless ASKLET_WINE_FONT_LINK is 0, and a wineserver that lives
until stop.

    wine_session.py start STATE_FILE
    wine_session.py stop STATE_FILE

The desktop is 1024x768 pixels unless ASKLET_WINE_SCREEN names another size
(WIDTHxHEIGHT), so that the boxes can be seen on screens of other sizes.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from e2e_suites import xvfb_display


def multi_string(*strings):
    """A REG_MULTI_SZ value as a .reg file writes it."""
    data = "".join(s + "\0" for s in strings + ("",)).encode("utf-16-le")
    return "hex(7):" + ",".join(f"{byte:02x}" for byte in data)


# Windows run inside a desktop that Wine draws,
# with their captions, as no window manager runs on the display.
SETTINGS = """Windows Registry Editor Version 5.00

{font_link}[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="{screen}"
"""
# The README's font link, as a user's prefix has it; ASKLET_WINE_FONT_LINK=0
# leaves it out, as in a prefix without it.
FONT_LINK = f"""[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"={multi_string("NotoSansCJK-Regular.ttc,Noto Sans CJK JP")}

"""
DEFAULT_SCREEN = "1024x768"
WINE_SYMBOL_FONT = "/usr/share/wine/fonts/marlett.ttf"  # from fonts-wine
DISPLAY_WAIT = 20  # seconds until Xvfb reports its display
BOOT_WAIT = 300  # seconds for wineboot to lay out a fresh prefix
COMMAND_WAIT = 60  # seconds for any other wine command


def wine_environment(prefix, display, base=None):
    """The environment of a Wine command in `prefix` on `display`, on top of
    `base` (this process's environment unless given): the Wine tests' and the
    bench's alike."""
    env = dict(os.environ if base is None else base)
    env.update({
        "WINEPREFIX": prefix,
        "WINEARCH": "win64",
        "WINEDEBUG": "-all",
        # No downloads of Mono or Gecko: the tests need neither.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "DISPLAY": display,
        "LC_ALL": "C.UTF-8",
    })
    return env


def screen_size():
    """The desktop's size, WIDTHxHEIGHT, from ASKLET_WINE_SCREEN."""
    screen = os.environ.get("ASKLET_WINE_SCREEN") or DEFAULT_SCREEN
    if not re.fullmatch(r"[1-9][0-9]*x[1-9][0-9]*", screen):
        sys.exit(f"ASKLET_WINE_SCREEN={screen!r} is no size WIDTHxHEIGHT")
    return screen


def start(state_file):
    stop(state_file)  # what an interrupted run left behind
    screen = screen_size()
    folder = tempfile.mkdtemp(prefix="asklet-wine-")
    prefix = os.path.join(folder, "prefix")
    os.mkdir(prefix)
    log = open(os.path.join(folder, "session.log"), "ab")
    try:
        xvfb, display = xvfb_display.start_xvfb(screen=screen + "x24", wait=DISPLAY_WAIT,
                                                noreset=False, output=log, new_session=True)
    except RuntimeError as failure:
        sys.exit(str(failure))
    state = {"folder": folder, "prefix": prefix, "display": display, "xvfb": xvfb.pid,
             "screen": screen}
    with open(state_file, "w") as out:
        json.dump(state, out)
    env = wine_environment(prefix, display)

    began = time.monotonic()
    # Persistent, so that every test finds the desktop's processes running.
    subprocess.run(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL, stdout=log,
                   stderr=log, timeout=COMMAND_WAIT, check=True)
    subprocess.run(["wine", "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL, stdout=log,
                   stderr=log, timeout=BOOT_WAIT, check=True)
    booted = time.monotonic()
    # Wine's symbol font draws the caption's buttons; Debian ships it apart.
    os.symlink(WINE_SYMBOL_FONT, os.path.join(prefix, "drive_c", "windows", "Fonts",
                                              os.path.basename(WINE_SYMBOL_FONT)))
    settings = os.path.join(folder, "settings.reg")
    with open(settings, "w", encoding="utf-16") as out:
        font_link = "" if os.environ.get("ASKLET_WINE_FONT_LINK") == "0" else FONT_LINK
        out.write(SETTINGS.format(screen=screen, font_link=font_link))
    subprocess.run(["wine", "regedit", "/S", settings], env=env, stdin=subprocess.DEVNULL,
                   stdout=log, stderr=log, timeout=COMMAND_WAIT, check=True)
    # The desktop reads its settings when it starts: start it anew.
    subprocess.run(["wineserver", "-k"], env=env, timeout=COMMAND_WAIT, check=True)
    subprocess.run(["wineserver", "-w"], env=env, timeout=COMMAND_WAIT, check=True)
    subprocess.run(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL, stdout=log,
                   stderr=log, timeout=COMMAND_WAIT, check=True)
    print(f"display {display} ({screen}), prefix {prefix}: wineboot took {booted - began:.1f} s, "
          f"the settings {time.monotonic() - booted:.1f} s")


def stop(state_file):
    try:
        with open(state_file) as source:
            state = json.load(source)
    except FileNotFoundError:
        return
    env = wine_environment(state["prefix"], state["display"])
    try:
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=COMMAND_WAIT)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(state["xvfb"], signal.SIGTERM)
    except ProcessLookupError:
        pass
    shutil.rmtree(state["folder"], ignore_errors=True)
    os.remove(state_file)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    (start if sys.argv[1] == "start" else stop)(sys.argv[2])
