#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs Asklet and the tools a user would pick instead, interleaved, on an X
display of its own, on Wayland compositors of its own (sway, GNOME Shell,
KWin), under Wine and on pseudo-terminals, and prints the figures as markdown.

Every time comes from the probe (bench/tools/probe.cc); this script only
chooses what to run, in which order, and sums the results up.
"""

import argparse
import dataclasses
import math
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile

import compositor_watch
# The tests' displays and compositors serve the bench too.
from e2e_suites import xvfb_display
from e2e_suites.posix import gnome_session, kwin_session, sway_session
from e2e_suites.win32 import wine_session

FOREVER = "4294967295"  # Asklet's timeout that never passes
PROBE_LIMIT_S = 60  # bound of one probe run, above the probe's own limits
TWO_THREAD_FLOOR = "floor: MessageBoxW, two threads"
WINE_RUNS = 350
# Enough pairs for the 95 % interval of the GTK prompt's median ratio on
# screen to resolve its targets (bench/README.md has the widths).
SCREEN_RUNS = 60
# A ratio target holds when its median is at or under it and the upper end
# of the median's 95 % interval at most this much over it.
UPPER_END_OVER_TARGET = 1.05
PEER_LABELS = {"floor: GTK message dialog": "GTK floor", "zenity --question": "zenity"}


@dataclasses.dataclass
class Row:
    name: str
    probe_args: list  # options of the probe, then "--" and the program
    env: dict
    offset_ms: float = 0.0  # subtracted from spawn_to_mark_ms (a timeout)
    cold_x: bool = False  # runs on an X server of its own, started for this run only
    runner: list = dataclasses.field(default_factory=list)  # words before the probe
    probe: str = ""  # the probe to run, when not the bench's own


@dataclasses.dataclass
class Group:
    """Rows that run interleaved, A, B, A, B, one probe run each per round."""

    title: str
    rows: list
    skipped: list = dataclasses.field(default_factory=list)  # (row name, why)
    results: dict = dataclasses.field(default_factory=dict)  # row name -> [dict or None]
    runs: str = "runs"  # the option that sets how many runs each row gets


@dataclasses.dataclass
class Compositor:
    """A Wayland compositor's session for the rows of group `key`, or why
    there is none."""

    key: str
    name: str
    program: str
    open: object  # makes the session
    own_watch: str  # the probe's option for the compositor's own news of a map, if it has one
    session: object = None
    why: str = ""
    watch: list = dataclasses.field(default_factory=list)  # how the probe sees a map

    def start(self):
        if not shutil.which(self.program):
            self.why = f"{self.program} is not installed"
            return
        try:
            self.session = self.open()
            self.watch = ([self.own_watch] if self.own_watch else
                          ["--mapped=" + compositor_watch.start(self.session)])
        except (RuntimeError, subprocess.SubprocessError) as failure:
            self.close()
            self.why = f"{self.name} did not start: {failure}"

    def close(self):
        if self.session:
            self.session.close()
            self.session = None


# sway tells of a new window on its own socket; the others through a hook of
# the bench's own.
COMPOSITORS = (("wayland", "sway", "sway", lambda: sway_session.Sway(1280, 1024), "--sway"),
               ("gnome", "GNOME Shell", "gnome-shell", gnome_session.GnomeShell, ""),
               ("kwin", "KWin", "kwin_wayland", kwin_session.KWin, ""))


@dataclasses.dataclass
class Figure:
    title: str
    group: Group
    key: str  # what the probe printed
    unit: str
    reference: str  # the Asklet row that the peers are compared with
    scale: float = 1.0
    only: tuple = ()  # the group's rows that this figure shows; empty: all
    compare_size: bool = False  # ratios of magnitudes (an overshoot may be early)

    def row_names(self):
        return [r.name for r in self.group.rows if not self.only or r.name in self.only]

    def values(self, row):
        offset = next((r.offset_ms for r in self.group.rows if r.name == row), 0.0)
        out = []
        for result in self.group.results.get(row, []):
            if result is None or self.key not in result:
                out.append(None)
            else:
                value = float(result[self.key]) * self.scale
                out.append(value - offset if self.key == "spawn_to_mark_ms" else value)
        return out


def log(*words):
    print(*words, file=sys.stderr, flush=True)


class Xvfb:
    """An X server on the first free display, as Xvfb itself chooses it."""

    def __init__(self):
        try:
            self.process, self.display = xvfb_display.start_xvfb("1280x1024x24", wait=20)
        except RuntimeError as failure:
            raise SystemExit(f"bench: {failure}")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)


class Wine:
    """A Wine prefix of the bench's own, kept in the build folder between runs,
    with its server held up for the whole bench so that each run measures the
    program and not the server's start."""

    def __init__(self, prefix, env):
        self.env = wine_session.wine_environment(prefix, env["DISPLAY"], env)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            log("bench: making the Wine prefix", prefix)
            self.run(["wineboot", "-i"], 300)
        self.run(["wineserver", "-w"], 120)
        self.run(["wineserver", "-p"], 30)

    def run(self, argv, timeout):
        subprocess.run(argv, env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout, check=False)

    def close(self):
        self.run(["wineserver", "-k"], 30)


def probe(tools, row, errors):
    """One run of the probe. What the programs write on their standard error
    goes to the file errors: a pipe would be held open by what they leave
    running (Wine's desktop process)."""
    if row.cold_x:
        xvfb = Xvfb()
        try:
            return probe_on(tools, row, dict(row.env, DISPLAY=xvfb.display), errors)
        finally:
            xvfb.close()
    return probe_on(tools, row, row.env, errors)


def probe_on(tools, row, env, errors):
    argv = row.runner + [row.probe or os.path.join(tools, "probe")] + row.probe_args
    print("== " + row.name, file=errors, flush=True)
    try:
        done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=errors,
                              stdin=subprocess.DEVNULL, text=True, timeout=PROBE_LIMIT_S)
    except subprocess.TimeoutExpired:
        return {"error": "probe ran over %d s" % PROBE_LIMIT_S}
    result = dict(line.split("=", 1) for line in done.stdout.splitlines() if "=" in line)
    if done.returncode != 0 and "error" not in result:
        result["error"] = "probe exit %d" % done.returncode
    return result


def run_group(tools, group, runs, errors):
    rows = group.rows
    for row in rows:  # one round that counts for nothing: caches filled
        probe(tools, row, errors)
    group.results = {row.name: [] for row in rows}
    for _ in range(runs):
        for row in rows:
            result = probe(tools, row, errors)
            if "error" in result:
                log("bench: %s / %s: %s" % (group.title, row.name, result["error"]))
                result = None
            group.results[row.name].append(result)


class Bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.tools = os.path.abspath(args.tools)
        self.mark = os.path.join(work, "mark")
        shutil.copy(os.path.join(self.tools, "mark"), self.mark)
        self.fifo = os.path.join(work, "mark.fifo")
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # No session bus here: the accessibility bridge would only add warnings.
        base.update(XDG_RUNTIME_DIR=runtime, NO_AT_BRIDGE="1", GDK_BACKEND="x11",
                    TERM="xterm", LANG="C.UTF-8")
        self.tty_env = base
        self.x_env = dict(base)
        self.asklet = self.place_program(args.asklet, "asklet")
        self.asklet_exe = self.place_program(args.asklet_exe, "asklet.exe")
        self.floor_exe = os.path.join(self.tools, "floor-msgbox.exe")
        self.floor_threads_exe = os.path.join(self.tools, "floor-msgbox-threads.exe")

    def place_program(self, built, name):
        """A built Asklet in the bench's folder with the parameter file that it
        requires beside it: a link to the POSIX program (each link is a program
        of its own), a stripped copy of the Windows one."""
        if not built or not os.path.exists(built):
            return None
        windows = name.endswith(".exe")
        folder = os.path.join(self.work, "win32" if windows else "posix")
        os.makedirs(folder, exist_ok=True)
        program = os.path.join(folder, name)
        if windows:
            # Stripped, as the zip ships it: Wine reads a program's debug
            # sections into memory with the rest of its file.
            strip = shutil.which("x86_64-w64-mingw32-strip")
            if not strip or subprocess.run([strip, "-o", program, built],
                                           capture_output=True).returncode != 0:
                shutil.copy(built, program)
        else:
            os.symlink(os.path.abspath(built), program)
        with open(os.path.join(folder, "askletParam.txt"), "w", encoding="utf-8") as f:
            f.write("-caption=Bench\n-text=Proceed?\n-buttonType=OKCANCEL\n-icon=QUESTION\n")
        return program

    def command1(self):
        return "-command1=%s|%s" % (self.mark, self.fifo)

    def tool(self, name):
        return os.path.join(self.tools, name)

    def session_program(self, session):
        """The POSIX program, its module and its parameter file where a
        compositor session's user may read them."""
        if not self.asklet:
            return None
        built = os.path.realpath(self.asklet)
        program = session.share(built, "posix")
        session.share(os.path.join(os.path.dirname(built), "asklet-desktop.so"), "posix")
        session.share(os.path.join(os.path.dirname(self.asklet), "askletParam.txt"), "posix")
        return program

    def compositor_group(self, title, compositor, no_asklet):
        """The prompt and the GTK floor on a Wayland compositor. The probe and
        what it starts run as the session's user (a compositor refuses
        root), from copies where that user may run them."""
        group = Group(title, [], runs="screen_runs")
        session = compositor.session
        if session is None:
            group.skipped = [("asklet", compositor.why)]
            return group
        env = dict(session.env, NO_AT_BRIDGE="1", LANG="C.UTF-8")
        runner = session.as_user([])
        probe = session.share(self.tool("probe"), "tools")
        program = self.session_program(session)
        if program:
            group.rows.append(Row("asklet", compositor.watch + ["--", program,
                                                                "-timeout=" + FOREVER],
                                  env, runner=runner, probe=probe))
        else:
            group.skipped.append(("asklet", no_asklet))
        group.rows.append(Row("floor: GTK message dialog", compositor.watch + [
            "--", session.share(self.tool("floor-gtk"), "tools")], env, runner=runner,
            probe=probe))
        return group

    def groups(self, wine, compositors):
        mark_args = ["--mark=" + self.fifo]
        zenity = ["zenity", "--question", "--title=Bench", "--text=Proceed?"]
        x, tty = self.x_env, self.tty_env
        asklet = self.asklet

        def need(program, rows, group_skips, why):
            if program and (os.path.isabs(program) or shutil.which(program)):
                return rows
            group_skips.extend((row.name, why) for row in rows)
            return []

        def group(title, parts, runs="runs"):
            g = Group(title, [], runs=runs)
            for program, rows, why in parts:
                g.rows += need(program, rows, g.skipped, why)
            return g

        no_asklet = "build/asklet is not built"
        gtk = group("GTK prompt", [
            (asklet, [Row("asklet", ["--x11", "--", asklet or "", "-timeout=" + FOREVER], x)],
             no_asklet),
            (self.tool("floor-gtk"), [Row("floor: GTK message dialog",
                                          ["--x11", "--", self.tool("floor-gtk")], x)], ""),
            ("zenity", [Row("zenity --question", ["--x11", "--"] + zenity, x)],
             "zenity is not installed"),
            ("yad", [Row("yad", ["--x11", "--", "yad", "--title=Bench", "--text=Proceed?",
                                 "--image=dialog-question"], x)], "yad is not installed"),
            ("xmessage", [Row("xmessage", ["--x11", "--", "xmessage", "-title", "Bench",
                                           "-buttons", "OK:0,Cancel:1", "Proceed?"], x)],
             "xmessage is not installed"),
        ], runs="screen_runs")
        # The first GTK client of a new X server probes its GL visuals and
        # leaves the answer on the root window for those that follow.
        cold = group("Cold X server", [
            (asklet, [Row("asklet", ["--x11", "--", asklet or "", "-timeout=" + FOREVER], x,
                          cold_x=True)], no_asklet),
            (self.tool("floor-gtk"), [Row("floor: GTK message dialog",
                                          ["--x11", "--", self.tool("floor-gtk")], x,
                                          cold_x=True)], ""),
        ])
        terminal = group("Terminal prompt", [
            (asklet, [Row("asklet", ["--pty", "--settle=0", "--", asklet or "",
                                     "-timeout=" + FOREVER], tty)], no_asklet),
            (self.tool("floor-tty"), [Row("floor: one line", ["--pty", "--settle=0", "--",
                                                              self.tool("floor-tty")], tty)], ""),
        ])
        timeouts = []
        for t in ("0", "100", "1000"):
            timeouts.append(Row("asklet GTK -timeout=" + t, mark_args + [
                "--", asklet or "", "-timeout=" + t, self.command1()], x, float(t)))
        for t in ("0", "100", "1000"):
            timeouts.append(Row("asklet terminal -timeout=" + t, ["--pty", "--no-prompt"] + mark_args + [
                "--", asklet or "", "-timeout=" + t, self.command1()], tty, float(t)))
        timeout = group("Timeout", [
            (asklet, timeouts, no_asklet),
            (self.tool("floor-start"), [Row("floor: starts the command at once", mark_args + [
                "--", self.tool("floor-start"), self.mark, self.fifo], x)], ""),
            ("zenity", [Row("zenity --question --timeout=1; mark", mark_args + [
                "--then-always", "--"] + zenity + ["--timeout=1", "--then", self.mark, self.fifo],
                x, 1000.0)], "zenity is not installed"),
        ])
        answer = group("Answer", [
            # The prompt holds keys back for 0.5 s after it gets the focus.
            (asklet, [Row("asklet GTK", ["--x11", "--answer", "--settle=800"] + mark_args + [
                "--", asklet or "", "-timeout=" + FOREVER, self.command1()], x)], no_asklet),
            (self.tool("floor-gtk"), [Row("floor: GTK message dialog", ["--x11", "--answer"] + mark_args + [
                "--", self.tool("floor-gtk"), self.mark, self.fifo], x)], ""),
            ("zenity", [Row("zenity --question && mark", ["--x11", "--answer"] + mark_args + [
                "--"] + zenity + ["--then", self.mark, self.fifo], x)], "zenity is not installed"),
            (asklet, [Row("asklet terminal", ["--pty", "--answer"] + mark_args + [
                "--", asklet or "", "-timeout=" + FOREVER, self.command1()], tty)], no_asklet),
            (self.tool("floor-tty"), [Row("floor: one line, one key", ["--pty", "--answer"] + mark_args + [
                "--", self.tool("floor-tty"), self.mark, self.fifo], tty)], ""),
            # A script's question: the answer reaches the shell as the status.
            (asklet, [Row("asklet --ask GTK && mark", ["--x11", "--answer", "--settle=800"] + mark_args + [
                "--", asklet or "", "--ask", "--then", self.mark, self.fifo], x)], no_asklet),
            (asklet, [Row("asklet --ask terminal && mark", ["--pty", "--answer"] + mark_args + [
                "--", asklet or "", "--ask", "--then", self.mark, self.fifo], tty)], no_asklet),
        ])
        wayland = self.compositor_group("Wayland prompt on sway", compositors["wayland"],
                                        no_asklet)
        gnome = self.compositor_group("GNOME Shell prompt (Wayland)", compositors["gnome"],
                                      no_asklet)
        kwin = self.compositor_group("KWin prompt (Wayland)", compositors["kwin"], no_asklet)
        win32 = Group("Win32 prompt under Wine", [], runs="wine_runs")
        if wine is None:
            win32.skipped = [("asklet.exe", "Wine or the MinGW-w64 floor is missing")]
        else:
            if self.asklet_exe:
                win32.rows.append(Row("asklet.exe", ["--x11", "--", "wine", self.asklet_exe,
                                                     "-timeout=" + FOREVER], wine.env))
            else:
                win32.skipped.append(("asklet.exe", "build-win32/asklet.exe is not built"))
            win32.rows.append(Row("floor: MessageBoxW", ["--x11", "--", "wine", self.floor_exe],
                                  wine.env))
            win32.rows.append(Row(TWO_THREAD_FLOOR,
                                  ["--x11", "--", "wine", self.floor_threads_exe], wine.env))
        return gtk, cold, terminal, timeout, answer, win32, wayland, gnome, kwin


def summary(values):
    present = [v for v in values if v is not None]
    if not present:
        return None
    return statistics.median(present), min(present), max(present), len(present)


def paired(figure, row, combine):
    a = figure.values(row)
    b = figure.values(figure.reference)
    return summary([combine(x, y) if x is not None and y is not None else None
                    for x, y in zip(a, b)])


def median_interval(values, confidence=0.95):
    """The median's interval at `confidence` by order statistics: the j-th
    smallest and largest of n values, j the largest with P(Binomial(n, 1/2)
    < j) ≤ (1 − confidence) / 2. None below 6 values, where none holds."""
    present = sorted(v for v in values if v is not None)
    n = len(present)
    tail = (1 - confidence) / 2
    below = 0.0  # P(Binomial(n, 1/2) < j)
    j = 0
    while j < n and below + math.comb(n, j) / 2 ** n <= tail:
        below += math.comb(n, j) / 2 ** n
        j += 1
    if j == 0:
        return None
    return present[j - 1], present[n - j]


def paired_ratios(figure, row, invert=False):
    """Row ÷ reference (or its inverse) pair by pair: the summary, and the
    median's 95 % interval."""
    def ratio(x, y):
        size = abs if figure.compare_size else (lambda v: v)
        x, y = (y, x) if invert else (x, y)
        return size(x) / size(y) if y else float("inf")

    values = [ratio(x, y) if x is not None and y is not None else None
              for x, y in zip(figure.values(row), figure.values(figure.reference))]
    return summary(values), median_interval(values)


def ratio_text(s, interval):
    if not s:
        return "no pairs"
    within = "95 %%: %.3f–%.3f; " % interval if interval else ""
    return "%.3f (%smin–max %.2f–%.2f)" % (s[0], within, s[1], s[2])


def number(value):
    return "%.1f" % value if abs(value) >= 10 else "%.2f" % value


def print_tables(figures, args, skipped, sizes, display):
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.machine())
    print("Asklet bench: %d runs per row (the GTK prompt on screen %d, the Wine rows %d), rows "
          "interleaved; %s, %d CPUs, Linux %s, Xvfb %s." % (
              args.runs, args.screen_runs, args.wine_runs, cpu, len(os.sched_getaffinity(0)),
              platform.release(), display))
    print()
    print("| Figure | Row | Median | Min | Max | Runs | Row ÷ Asklet, pair by pair: median (its 95 % interval; min–max) |")
    print("|---|---|---:|---:|---:|---:|---|")
    for figure in figures:
        first = True
        for row in figure.row_names():
            s = summary(figure.values(row))
            title = "%s (%s)" % (figure.title, figure.unit) if first else ""
            first = False
            if s is None:
                print("| %s | %s | failed | | | 0 | |" % (title, row))
                continue
            ratio = ""
            if not row.startswith("asklet"):
                ratio = ratio_text(*paired_ratios(figure, row))
            print("| %s | %s | %s | %s | %s | %d | %s |" % (
                title, row, number(s[0]), number(s[1]), number(s[2]), s[3], ratio))
    for name, why in skipped:
        print("| | %s | skipped: %s | | | | |" % (name, why))
    print()
    if sizes:
        print("| Program | Size as built | Stripped |")
        print("|---|---:|---:|")
        for name, built, stripped in sizes:
            print("| %s | %s KiB | %s |" % (name, number(built / 1024),
                                           "%s KiB" % number(stripped / 1024) if stripped else "–"))
        print()


def program_sizes(bench):
    sizes = []
    for path, strip in ((bench.asklet, "strip"), (bench.asklet_exe, "x86_64-w64-mingw32-strip")):
        if not path:
            continue
        path = os.path.realpath(path)
        stripped = None
        if shutil.which(strip):
            target = os.path.join(bench.work, os.path.basename(path) + ".stripped")
            if subprocess.run([strip, "-o", target, path], capture_output=True).returncode == 0:
                stripped = os.path.getsize(target)
        sizes.append((os.path.basename(path), os.path.getsize(path), stripped))
    return sizes


def print_targets(figs, sizes):
    """The figures that Asklet is to reach, each from the same runs."""
    rows = []

    def check(what, measured, reached):
        rows.append((what, measured, "yes" if reached else "**no**"))

    def ratio_target(what, fig, peer, limit):
        """Asklet ÷ peer, pair by pair, against its limit (with fewer than 6
        pairs there is no interval, and the median alone decides)."""
        r, interval = paired_ratios(fig, peer, invert=True)
        if not r:
            return
        within = ", 95 %%: %.3f–%.3f" % interval if interval else ", no interval"
        check("%s ≤ %.2f × %s" % (what, limit, PEER_LABELS.get(peer, peer)),
              "%.3f × (median of %d pairs%s)" % (r[0], r[3], within),
              r[0] <= limit and (not interval or interval[1] <= limit * UPPER_END_OVER_TARGET))

    gtk_floor = "floor: GTK message dialog"
    for peer, limit in ((gtk_floor, 1.0), ("yad", 0.95), ("zenity --question", 0.6)):
        ratio_target("GTK prompt on screen", figs["gtk"], peer, limit)
    for key, label in (("gnome", "GNOME Shell"), ("kwin", "KWin")):
        ratio_target("GTK prompt on screen, %s," % label, figs[key], gtk_floor, 1.0)
    term = figs["tty"]
    d = paired(term, "floor: one line", lambda floor, a: a - floor)
    if d:
        check("Terminal prompt within 10 ms of its floor", "%s ms later (median of pairs)"
              % number(d[0]), d[0] <= 10)
    timeout = figs["timeout"]
    floor = "floor: starts the command at once"
    for row in [r.name for r in timeout.group.rows if r.name.startswith("asklet")]:
        d = summary([a - f if a is not None and f is not None else None
                     for a, f in zip(timeout.values(row), timeout.values(floor))])
        s = summary(timeout.values(row))
        if d and s:
            # The maxima at -timeout=0 in GTK runs are the prompt thread's
            # loading of GTK while the command starts.
            bound_max = row == "asklet GTK -timeout=0"
            check("Overshoot of %s: median ≤ floor + 1.0 ms%s" % (
                      row, ", max ≤ 10 ms" if bound_max else ""),
                  "floor + %s ms (median of pairs), max %s ms" % (number(d[0]), number(s[2])),
                  d[0] <= 1.0 and (not bound_max or s[2] <= 10))
    for fig, row in ((figs["answer"], "asklet GTK"), (figs["answer_tty"], "asklet terminal"),
                     (figs["answer"], "asklet --ask GTK && mark"),
                     (figs["answer_tty"], "asklet --ask terminal && mark")):
        s = summary(fig.values(row))
        if s:
            check("Answer to start, %s: median ≤ 5 ms" % row, "%s ms" % number(s[0]), s[0] <= 5)
    s = summary(figs["tty_mem"].values("asklet"))
    if s:
        check("Peak memory of the terminal prompt ≤ 4 MiB", "%s MiB (max %s)"
              % (number(s[0]), number(s[2])), s[2] <= 4)
    for key, label in (("gtk_mem", "GTK prompt"), ("cold_mem", "GTK prompt, cold X server")):
        ratio_target("Peak memory of the %s" % label, figs[key], gtk_floor, 1.1)
    ratio_target("Windows prompt on screen", figs["win32"], TWO_THREAD_FLOOR, 1.03)
    ratio_target("Peak memory of the Windows prompt", figs["win32_mem"], "floor: MessageBoxW",
                 1.2)
    for name, _, stripped in sizes:
        if stripped:
            check("%s stripped ≤ 400 KiB" % name, "%s KiB" % number(stripped / 1024),
                  stripped <= 400 * 1024)
    if rows:
        print("| Target | Measured | Reached |")
        print("|---|---|---|")
        for row in rows:
            print("| %s | %s | %s |" % row)
        print()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=15, help="runs per row (15)")
    parser.add_argument("--screen-runs", type=int, default=SCREEN_RUNS,
                        help="runs per row of the groups of the GTK prompt on screen, on X and "
                        "on the compositors (%(default)s: enough pairs for their ratios' 95 %% "
                        "intervals to resolve the targets)")
    parser.add_argument("--wine-runs", type=int, default=WINE_RUNS,
                        help="runs per row of the Wine group (%(default)s: enough pairs for a "
                        "median ratio's 95 %% interval less than 2 %% wide)")
    parser.add_argument("--tools", required=True, help="the bench's built tools")
    parser.add_argument("--asklet", help="the built POSIX program")
    parser.add_argument("--asklet-exe", help="the built Win32 program")
    parser.add_argument("--only", help="some groups alone, e.g. gtk,answer "
                        "(of gtk, cold, terminal, timeout, answer, win32, wayland, gnome, kwin)")
    args = parser.parse_args()
    cpus = sorted(os.sched_getaffinity(0))
    os.sched_setaffinity(0, cpus[-2:])  # the bench and all it starts share two cores

    with tempfile.TemporaryDirectory(prefix="asklet-bench-") as work:
        bench = Bench(args, work)
        if not bench.asklet:
            log("bench: %s is missing: the Asklet rows are skipped" % args.asklet)
        xvfb = Xvfb()
        wine = None
        compositors = {c[0]: Compositor(*c) for c in COMPOSITORS}
        try:
            bench.x_env["DISPLAY"] = xvfb.display
            wine_wanted = not args.only or "win32" in args.only.split(",")
            if wine_wanted and shutil.which("wine") and os.path.exists(bench.floor_exe):
                wine = Wine(os.path.join(bench.tools, "wineprefix"), bench.x_env)
            for compositor in compositors.values():
                if not args.only or compositor.key in args.only.split(","):
                    compositor.start()
            groups = bench.groups(wine, compositors)
            if args.only:
                wanted = args.only.split(",")
                for g in groups:
                    if g.title.split()[0].lower() not in wanted:
                        g.rows, g.skipped = [], []
            errors_path = os.path.join(bench.tools, "bench-errors.log")
            with open(errors_path, "w", encoding="utf-8") as errors:
                for g in groups:
                    runs = getattr(args, g.runs)
                    log("bench: %s, %d rows × %d runs" % (g.title, len(g.rows), runs))
                    run_group(bench.tools, g, runs, errors)
            log("bench: what the programs wrote on standard error is in", errors_path)
        finally:
            if wine:
                wine.close()
            for compositor in compositors.values():
                compositor.close()
            xvfb.close()
        gtk, cold, terminal, timeout, answer, win32, wayland, gnome, kwin = groups
        mib = 1 / 1024
        figs = {
            "gtk": Figure("Prompt on screen, GTK", gtk, "spawn_to_map_ms", "ms", "asklet"),
            "cold": Figure("Prompt on screen, GTK, cold X server", cold, "spawn_to_map_ms", "ms",
                           "asklet"),
            "win32": Figure("Prompt on screen, Wine", win32, "spawn_to_map_ms", "ms",
                            "asklet.exe"),
            "wayland": Figure("Prompt on screen, sway (Wayland)", wayland, "spawn_to_map_ms",
                              "ms", "asklet"),
            "gnome": Figure("Prompt on screen, GNOME Shell (Wayland)", gnome, "spawn_to_map_ms",
                            "ms", "asklet"),
            "kwin": Figure("Prompt on screen, KWin (Wayland)", kwin, "spawn_to_map_ms", "ms",
                           "asklet"),
            "tty": Figure("Prompt on a terminal", terminal, "spawn_to_output_ms", "ms", "asklet"),
            "timeout": Figure("Timeout overshoot (spawn to start − T)", timeout,
                              "spawn_to_mark_ms", "ms", "asklet GTK -timeout=1000",
                              compare_size=True),
            "answer": Figure("Answer to start, GTK", answer, "answer_to_mark_ms", "ms",
                             "asklet GTK", only=("asklet GTK", "floor: GTK message dialog",
                                                 "zenity --question && mark",
                                                 "asklet --ask GTK && mark")),
            "answer_tty": Figure("Answer to start, terminal", answer, "answer_to_mark_ms", "ms",
                                 "asklet terminal",
                                 only=("asklet terminal", "floor: one line, one key",
                                       "asklet --ask terminal && mark")),
            # The whole run's: the prompt is up for 300 ms, then ended.
            "gtk_cpu": Figure("CPU time, GTK", gtk, "cpu_ms", "ms", "asklet",
                              only=("asklet", "floor: GTK message dialog", "yad")),
            "gtk_mem": Figure("Peak memory, GTK", gtk, "maxrss_kib", "MiB", "asklet", mib),
            "cold_mem": Figure("Peak memory, GTK, cold X server", cold, "maxrss_kib", "MiB",
                               "asklet", mib),
            "wayland_mem": Figure("Peak memory, sway", wayland, "maxrss_kib", "MiB", "asklet",
                                  mib),
            "gnome_mem": Figure("Peak memory, GNOME Shell", gnome, "maxrss_kib", "MiB", "asklet",
                                mib),
            "kwin_mem": Figure("Peak memory, KWin", kwin, "maxrss_kib", "MiB", "asklet", mib),
            "win32_mem": Figure("Peak memory, Wine", win32, "maxrss_kib", "MiB", "asklet.exe",
                                mib),
            "tty_mem": Figure("Peak memory, terminal", terminal, "maxrss_kib", "MiB", "asklet",
                              mib),
        }
        skipped = [(f"{g.title}: {name}", why) for g in groups for name, why in g.skipped]
        order = ("gtk", "cold", "wayland", "gnome", "kwin", "win32", "tty", "timeout", "answer",
                 "answer_tty", "gtk_cpu", "gtk_mem", "cold_mem", "wayland_mem", "gnome_mem",
                 "kwin_mem", "win32_mem", "tty_mem")
        sizes = program_sizes(bench)
        print_tables([figs[k] for k in order if figs[k].row_names()], args, skipped, sizes,
                     xvfb.display)
        print_targets(figs, sizes)


if __name__ == "__main__":
    main()
