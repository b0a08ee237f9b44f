# SPDX-License-Identifier: MIT
"""An Xvfb server on the first free display number, as Xvfb itself chooses it
(-displayfd), so that test suites and the bench running at once never clash."""

import os
import select
import subprocess
import time


def start_xvfb(screen="1024x768x24", wait=10.0, noreset=True, output=subprocess.DEVNULL,
               new_session=False):
    """The server's process and its display name (":N"). RuntimeError, with the
    server ended, when it names no display within `wait` seconds."""
    read_end, write_end = os.pipe()
    arguments = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp"] + (["-noreset"] if noreset else [])
    server = subprocess.Popen(arguments, pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                              stdout=output, stderr=output, start_new_session=new_session)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + wait
    try:
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                raise RuntimeError(f"Xvfb named no display within {wait:g} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before it named a display")
            number += chunk
    except RuntimeError:
        server.kill()
        server.wait(10)
        raise
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()
