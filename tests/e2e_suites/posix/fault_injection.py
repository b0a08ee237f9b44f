# SPDX-License-Identifier: MIT
"""System calls failed one at a time under strace: a run is traced once to
find its calls, then run again for each injection point, a system call name
and an invocation number N, with that call failing (strace's
`-e inject=NAME:error=ERRNO:when=N`).

strace counts invocations per tracee, so a point fails the Nth call of its
name in every thread (and in a started program's child before its exec) that
makes N of them: the points of a name run from 1 to the most calls of it that
one thread makes, and every call of the run is failed by one of them. strace
lets go of a process at its exec (`-b execve`), so a started program runs
untouched and records what it was given."""

import os
import re
import subprocess

# The error that each call fails with: one that the kernel gives it, and one
# that the caller cannot take for a harmless case (EACCES, not ENOENT).
ERRNO_OF = {
    **dict.fromkeys(("mmap", "munmap", "mprotect", "mremap", "brk", "madvise"), "ENOMEM"),
    **dict.fromkeys(("clone", "clone3", "fork", "vfork"), "EAGAIN"),
    **dict.fromkeys(("poll", "ppoll", "select", "pselect6", "epoll_wait", "epoll_pwait",
                     "clock_nanosleep", "nanosleep", "wait4", "waitid"), "EINTR"),
    **dict.fromkeys(("openat", "open", "access", "faccessat", "faccessat2", "newfstatat",
                     "stat", "lstat", "statx", "readlink", "readlinkat", "getcwd",
                     "connect", "unlink", "mkdir"), "EACCES"),
    **dict.fromkeys(("pipe", "pipe2", "dup", "dup2", "dup3", "socket", "eventfd2",
                     "memfd_create", "inotify_init1"), "EMFILE"),
    **dict.fromkeys(("rt_sigaction", "rt_sigprocmask", "sigaltstack"), "EINVAL"),
}
DEFAULT_ERRNO = "EIO"

# Calls left out, with why: the kernel never fails them (or the start of the
# program itself), or futex, whose only failures (EAGAIN, EINTR, ETIMEDOUT)
# the C library's own waiting loops take, which abort on any other, and whose
# count in a thread depends on timing.
NEVER_FAILED = {
    "execve": "the start of the program, and the exec where strace lets go",
    "exit": "never fails", "exit_group": "never fails", "rt_sigreturn": "never fails",
    "getpid": "never fails", "getppid": "never fails", "gettid": "never fails",
    "getuid": "never fails", "geteuid": "never fails", "getgid": "never fails",
    "getegid": "never fails", "set_tid_address": "never fails", "sched_yield": "never fails",
    "futex": "the C library's waits retry what it can fail with; its count is timing",
}

CALL = re.compile(rb"^(\d+) +(?:(\d+\.\d+) +)?([a-z_0-9]+)\(")


def strace_words(log, trace=None, inject=None, timestamps=False, onwards=False):
    """The words before the program: strace following threads and children up
    to their exec, writing to `log` the calls named in `trace` (all by
    default), failing the point `inject` if given, and with `onwards` every
    later call of its name too."""
    words = ["strace", "-f", "-b", "execve", "-qq", "-o", str(log)]
    if timestamps:
        words.append("-ttt")
    if trace:
        words += ["-e", "trace=" + trace]
    if inject:
        name, number = inject
        when = f"{number}+" if onwards else number
        words += ["-e", f"inject={name}:error={ERRNO_OF.get(name, DEFAULT_ERRNO)}:when={when}"]
    return words


def calls_of(log):
    """The calls in a log: (thread, time or None, name), in the log's order."""
    found = []
    with open(log, "rb") as lines:
        for line in lines:
            match = CALL.match(line)
            if match:
                when = float(match[2]) if match[2] else None
                found.append((int(match[1]), when, match[3].decode()))
    return found


def injection_points(calls, before=None):
    """The points that fail every call of `calls` made before the time
    `before` (all if None), in the order that their calls first come."""
    counts, points, seen = {}, [], set()
    for thread, when, name in calls:
        if name in NEVER_FAILED:
            continue
        number = counts[thread, name] = counts.get((thread, name), 0) + 1
        if before is not None and when is not None and when > before:
            continue
        if (name, number) not in seen:
            seen.add((name, number))
            points.append((name, number))
    return points


def sample(points, size):
    """A fixed sample of `size` points spread evenly over the run, first and
    last included; every point if there are no more."""
    if len(points) <= size:
        return list(points)
    step = (len(points) - 1) / (size - 1)
    return [points[round(i * step)] for i in range(size)]


def chosen(points, sample_size):
    """Every point when ASKLET_FAULTS=all, else the fixed sample (all of
    them when `sample_size` is None)."""
    if os.environ.get("ASKLET_FAULTS") == "all" or sample_size is None:
        return list(points)
    return sample(points, sample_size)


def jobs():
    """How many points run at once (ASKLET_FAULTS_JOBS, 1 by default)."""
    return max(1, int(os.environ.get("ASKLET_FAULTS_JOBS", "1")))


def injected_calls(log):
    """The lines of the log where a call was failed (one a thread), joined by
    " | ", or ""."""
    try:
        with open(log, "rb") as lines:
            return " | ".join(line.decode(errors="replace").strip()
                              for line in lines if b"(INJECTED)" in line)
    except OSError:
        return ""


def strace_works():
    """Whether strace can trace here (a container may forbid ptrace)."""
    try:
        return subprocess.run(["strace", "-qq", "-o", "/dev/null", "true"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False
