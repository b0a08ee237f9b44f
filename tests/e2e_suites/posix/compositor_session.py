# SPDX-License-Identifier: MIT
"""What the tests' compositor sessions (sway, GNOME Shell, KWin) share. A
compositor refuses to run as root, or should not, so under root the
compositor and every client of it run as an unprivileged user (made when it
is missing), through setpriv; otherwise as the user who runs the tests. Each
session has a runtime folder of its own, with its log, and ends the
processes it started when it is closed."""

import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

USER = "asklet-tests"
# The system's Python, which any user may run (sys.executable may lie in a
# home folder of its own).
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def unprivileged_user():
    """The user's (uid, gid): the one running, unless that is root."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        entry = pwd.getpwnam(USER)  # made here, or by a run beside this one
    return entry.pw_uid, entry.pw_gid


def wait_for(condition, timeout):
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > deadline:
            return None
        time.sleep(0.02)
    return value


class Session:
    """A runtime folder named `prefix`…, owned by the session's user, with
    the log `log_name` in it, where the session's processes write."""

    processes_stdin = subprocess.DEVNULL

    def __init__(self, prefix, log_name):
        self.uid, self.gid = unprivileged_user()
        self.runtime = tempfile.mkdtemp(prefix=prefix)
        os.chown(self.runtime, self.uid, self.gid)
        self.log_path = pathlib.Path(self.runtime, log_name)
        self.log = open(self.log_path, "wb")
        self.processes = []

    def share(self, path, folder="shared"):
        """A copy of the file at `path` in `folder` of the session's own,
        where the session's user may read and run it: the checkout may lie
        where only root can read (below /root, or a folder made by mktemp).
        The copy's path."""
        target = pathlib.Path(self.runtime, folder)
        target.mkdir(exist_ok=True)
        return shutil.copy(path, target)

    def log_text(self):
        return self.log_path.read_text(errors="replace")[-3000:]

    def ended(self, name):
        """The failure of a compositor that ended while starting: how it
        ended, and its log."""
        status = self.process.returncode
        how = f"signal {-status}" if status < 0 else f"exit status {status}"
        return RuntimeError(f"{name} ended ({how}): {self.log_text()}")

    def as_user(self, argv):
        """The command line that runs argv as the session's user."""
        if os.geteuid() != 0:
            return list(argv)
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups",
                *argv]

    def start(self, argv, env, stdout=None, stderr=None):
        """Starts a process of the session, ended when it is closed."""
        process = subprocess.Popen(self.as_user(argv), env=env, stdin=self.processes_stdin,
                                   stdout=stdout or self.log, stderr=stderr or self.log,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=10)
        for process in self.processes:
            for stream in (process.stdin, process.stdout):
                if stream:
                    stream.close()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
