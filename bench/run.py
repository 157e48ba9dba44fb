#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run.py: the crossword measured side by side with a bare Qt window of the same size.

    python3 bench/run.py BUILD_DIR [--pairs N] [--cold-pairs N] [--keys N] [--idle SECONDS]

BUILD_DIR holds crossword and bench/ (bareqt, firstpaint, xtestkeys, checkboard). Every
figure but the check's comes from pairs of runs, one of the crossword and one of the baseline
(bench/bareqt.cpp) in an order drawn at random for each pair; a figure is the median of the
pair-by-pair ratios, with the quartiles of those ratios as its spread, and the median absolute
values of both beside it. The results end with one `name: value` line per figure.

The start is measured in four settings, each standing for a machine (bench/README.md):

- startup_ratio_desktop: launch to the completely painted window, under Xvfb at 1024 x 768,
  the programs and the X server on two cores (as taskset pins them) and a session bus of the
  benchmark's own running: a logged-in desktop on a classroom PC;
- startup_ratio_desktop_switch: the same under Xorg with the dummy driver at 1280 x 1024,
  where the crossword switches the display to 1024 x 768 (and back when it ends);
- startup_ratio: under Xvfb on every core and without a session bus;
- startup_ratio_cold: the desktop setting with the page cache dropped before every start
  (only as root);
- startup_cpu_ratio: the CPU time (user and system, every thread) that the program's process
  has used when its window is painted, in the desktop setting (that of the display watcher,
  a process of its own, is shown beside);
- rss_ratio: resident memory at that moment (under Xvfb, every core);
- key_cpu_ratio: CPU time per key press and release, summed over all the program's threads
  (/proc/PID/task/*/schedstat), for keys sent through XTest on the keycodes of a Russian
  layout under Xorg: the solution with a wrong last letter, then wrong letters, in turn;
- idle_ticks_ratio: CPU time over an idle spell after start-up, when both only blink a caret
  (the ticks of /proc/PID/stat are shown beside; the ratio is taken of the nanoseconds);
- check_ns, paste_1mb_check_ms: the check over the built-in board, through Google Benchmark.
"""

import argparse
import contextlib
import glob
import json
import os
import random
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

ANSWERS = ["тонна", "куб", "периметр", "радиус", "сложение", "уравнение", "миллион", "стороны",
           "переместительный", "правильная"]

# Screen points (the window stands at 2, 2) that show only once the whole board is painted:
# cell 1 in its highlight, the key cell of row 10, the last cell, the picture's parchment left
# of the grid, the frame's gold, the title and a clue line in their colours, the hint button.
CROSSWORD_PAINTED = [
    (463, 163, 250, 250, 170),
    (489, 445, 210, 250, 250),
    (582, 445, 255, 255, 255),
    (102, 302, 248, 232, 196),
    (70, 70, 128, 0, 0),
    (78, 660, 1, 1, 1),
    (700, 700, 252, 252, 252),
]
# The bare window: its edit box, in the same place and colour as cell 1.
BAREQT_PAINTED = [(463, 163, 250, 250, 170)]

# Options of every probe: ["--poll"] reads the screen every 250 us instead of at each change
# the server reports (run.py --poll-probe), as the benchmark first measured.
PROBE_OPTIONS = []

# With no hard sign in any answer, a row holding one is wrong.
WRONG = "ъ"

TARGETS = {
    "startup_ratio_desktop": ("<=", 1.15),
    "startup_ratio_desktop_switch": ("<=", 1.25),
    "startup_cpu_ratio": ("<=", 1.30),
    # No worse than before the classroom's settings came in beyond the noise: 1.25 every core,
    # about 1.07 cold, where 21 pairs move by 0.1.
    "startup_ratio": ("<=", 1.30),
    "startup_ratio_cold": ("<=", 1.20),
    "rss_ratio": ("<=", 1.10),
    "key_cpu_ratio": ("<=", 1.0),
    "check_ns": ("<", 1000),
    "paste_1mb_check_ms": ("<", 5),
    "idle_ticks_ratio": ("<=", 1.0),
}
ORDER = list(TARGETS)
# Measured only where the benchmark runs as root; its absence elsewhere fails nothing.
ROOT_ONLY = {"startup_ratio_cold"}


class Figure:
    def __init__(self, name, what, unit):
        self.name, self.what, self.unit = name, what, unit
        self.ratios, self.ours, self.theirs = [], [], []
        self.value = None
        self.note = ""

    def add(self, ours, theirs):
        self.ours.append(ours)
        self.theirs.append(theirs)
        self.ratios.append(ours / theirs if theirs else float("inf"))

    def result(self):
        if self.value is not None:
            return self.value
        return statistics.median(self.ratios) if self.ratios else None

    def spread(self):
        if len(self.ratios) < 2:
            return ""
        q = statistics.quantiles(self.ratios, n=4, method="inclusive")
        return f"{q[0]:.3f}..{q[2]:.3f}"


def key_text(count, cells):
    """count keys: the board's solution with its last letter wrong, then a wrong letter for
    every cell, in turn. The board is never complete, so no dialog takes the keys."""
    solution = "".join(ANSWERS)[:cells]
    passes = [solution[:-1] + WRONG, WRONG * cells]
    text = ""
    while len(text) < count:
        text += passes[(len(text) // cells) % 2]
    return text[:count]


def cpu_ns(pid):
    """CPU time of every thread of the process so far, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def settle(pid, quiet=0.3, timeout=30.0):
    """Waits until the process has used no CPU for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last = cpu_ns(pid)
    while time.monotonic() < deadline:
        time.sleep(quiet)
        now = cpu_ns(pid)
        if now - last < 1_000_000:
            return now
        last = now
    return last


class Held:
    """A program started through firstpaint --hold: running, painted, measured, then ended."""

    def __init__(self, server, probe, program, points, setting=None):
        options = PROBE_OPTIONS + (setting.probe_options() if setting else [])
        argv = [probe, "--hold", *options, program, *(",".join(map(str, p)) for p in points)]
        env = setting.env(server) if setting else server.env()
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True,
                                        preexec_fn=setting.probe_affinity if setting else None)
        line = self.process.stdout.readline().split()
        if len(line) < 9:
            self.process.stdin.close()
            self.process.wait(10)
            raise RuntimeError(f"{os.path.basename(program)} did not paint: "
                               f"{self.process.stderr.read().strip()}")
        self.ms, self.rss_kib, self.hwm_kib, self.pid = (float(line[0]), int(line[2]),
                                                         int(line[4]), int(line[6]))
        self.cpu_ms = float(line[8])
        self.children_cpu_ms = float(line[10]) if len(line) > 10 else 0.0

    def end(self):
        self.process.stdin.close()
        self.process.wait(30)


def startup_once(server, probe, program, points, setting=None):
    held = Held(server, probe, program, points, setting)
    held.end()
    return held


def shuffled_pairs(count):
    """For each pair, whether the crossword runs first."""
    return [random.random() < 0.5 for _ in range(count)]


def run_pair(first_is_ours, ours, theirs):
    if first_is_ours:
        a = ours()
        return a, theirs()
    b = theirs()
    return ours(), b


def wait_screen(server, size, timeout=10.0):
    deadline = time.monotonic() + timeout
    while server.screen_size() != size and time.monotonic() < deadline:
        time.sleep(0.02)


def pin(pid, cpus):
    """Every thread of a running process on cpus, as taskset -a -p does."""
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            os.sched_setaffinity(int(task), cpus)
        except (ProcessLookupError, OSError):
            pass


class SessionBus:
    """A session bus of the benchmark's own, as a logged-in desktop has one: dbus-daemon with
    the session's configuration in a runtime folder of its own, and on it the accessibility
    bus's launcher, which desktops start with the session (the programs look for it on the
    bus). The session's settings are their defaults, as on a classroom PC with no screen
    reader: the accessibility bus says that no assistive technology is enabled (this
    machine's own settings may say otherwise). Both are stopped as one process group when the
    setting ends."""

    LAUNCHER = "/usr/share/dbus-1/services/org.a11y.Bus.service"

    def __init__(self, server, cpus):
        if shutil.which("dbus-daemon") is None:
            raise xharness.Unavailable("dbus-daemon is not installed")
        self.folder = tempfile.mkdtemp(prefix="crossword-bus-")
        config = os.path.join(self.folder, "config")
        os.mkdir(config)
        self.env = server.env(XDG_RUNTIME_DIR=self.folder, XDG_CONFIG_HOME=config)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        with open(os.path.join(self.folder, "bus.log"), "w") as log:
            self.process = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1",
                 f"--address=unix:dir={self.folder}"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log,
                text=True, start_new_session=True,
                preexec_fn=(lambda: os.sched_setaffinity(0, cpus)) if cpus else None)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        self.address = self.process.stdout.readline().strip() if ready else ""
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        if os.path.exists(self.LAUNCHER) and shutil.which("dbus-send"):
            # Asked for its bus, the bus starts the launcher, which starts the bus.
            subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class Setting:
    """Where a series of starts runs: which X server, on how many cores, with a session bus
    or without, with the page cache dropped before every start or not."""

    def __init__(self, name, server_kind, cores=None, bus=False, cold=False):
        self.name, self.server_kind = name, server_kind
        self.cores, self.bus, self.cold = cores, bus, cold
        self.cpus = None  # the cores the programs and the server run on; None: every one
        self.rest = None  # the others, for the probe and this script
        self.bus_process = None

    def describe(self):
        cores = f"{self.cores} cores" if self.cores else "every core"
        return (f"{self.server_kind}, {cores}, {'a' if self.bus else 'no'} session bus"
                + (", page cache dropped before every start" if self.cold else ""))

    def probe_options(self):
        options = []
        if self.cpus:
            options += ["--cpus", ",".join(map(str, sorted(self.cpus)))]
        if self.cold:
            options.append("--cold")
        return options

    def probe_affinity(self):
        # The probe polls the screen from the other cores, off those it measures.
        if self.rest:
            os.sched_setaffinity(0, self.rest)

    def env(self, server):
        if self.bus_process:
            return dict(self.bus_process.env)
        env = server.env()
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    @contextlib.contextmanager
    def running(self):
        mine = sorted(os.sched_getaffinity(0))
        if self.cores and len(mine) > self.cores:
            self.cpus = set(mine[-self.cores:])
            self.rest = set(mine[:-self.cores])
        if self.cold and not os.access("/proc/sys/vm/drop_caches", os.W_OK):
            raise xharness.Unavailable("the page cache can be dropped only as root")
        with xharness.XServer(self.server_kind, 1024, 768) as server:
            if self.cpus:
                pin(server.process.pid, self.cpus)
            try:
                if self.bus:
                    self.bus_process = SessionBus(server, self.cpus)
                yield server
            finally:
                if self.bus_process:
                    self.bus_process.stop()
                    self.bus_process = None


def measure_series(setting, args, tools, figures, log, pairs, cpu=None, rss=None):
    """pairs starts of each program in setting, in an order drawn for each pair; the time to
    the painted board goes to figures[setting.name], the CPU time to cpu and the resident
    memory to rss where given."""
    start = figures[setting.name]
    children = []
    log(f"{setting.name}: {setting.describe()}")
    with setting.running() as server:
        screen = server.screen_size()

        def once(program, points):
            held = startup_once(server, tools["firstpaint"], program, points, setting)
            if server.kind == "xorg" and program == tools["crossword"]:
                wait_screen(server, screen)
            return held

        def ours():
            return once(tools["crossword"], CROSSWORD_PAINTED)

        def theirs():
            return once(tools["bareqt"], BAREQT_PAINTED)

        # One run of each first: the page cache is warm for every measured run, and the
        # services that the session bus starts on demand are running.
        ours()
        theirs()
        for i, ours_first in enumerate(shuffled_pairs(pairs)):
            a, b = run_pair(ours_first, ours, theirs)
            start.add(a.ms, b.ms)
            if cpu:
                cpu.add(a.cpu_ms, b.cpu_ms)
                children.append(a.children_cpu_ms)
            if rss:
                rss.add(a.rss_kib / 1024, b.rss_kib / 1024)
            log(f"{setting.name} pair {i + 1}: {a.ms:6.1f} / {b.ms:6.1f} ms, "
                f"CPU {a.cpu_ms:6.1f} / {b.cpu_ms:6.1f} ms (the crossword's watcher "
                f"{a.children_cpu_ms:.1f} ms), {a.rss_kib / 1024:5.1f} / {b.rss_kib / 1024:5.1f} MiB")
    if cpu and children:
        cpu.note = f"besides, the display watcher: {statistics.median(children):.1f} ms"


def measure_desktop(args, tools, figures, log):
    measure_series(Setting("startup_ratio_desktop", "xvfb", args.desktop_cores, bus=True),
                   args, tools, figures, log, args.pairs, cpu=figures["startup_cpu_ratio"])


def measure_desktop_switch(args, tools, figures, log):
    measure_series(Setting("startup_ratio_desktop_switch", "xorg", args.desktop_cores,
                           bus=True), args, tools, figures, log, args.pairs)


def measure_startup(args, tools, figures, log):
    measure_series(Setting("startup_ratio", "xvfb"), args, tools, figures, log, args.pairs,
                   rss=figures["rss_ratio"])


def measure_cold(args, tools, figures, log):
    measure_series(Setting("startup_ratio_cold", "xvfb", args.desktop_cores, bus=True,
                           cold=True), args, tools, figures, log, args.cold_pairs)


def measure_keys(args, tools, figures, log):
    figure = figures["key_cpu_ratio"]
    text = key_text(args.keys, 79)
    with xharness.XServer("xorg") as server:
        start = server.screen_size()
        # The letters on keys of their own: the layout has them in its first group.
        server.run(["setxkbmap", "ru"])

        def typed(program, points):
            held = Held(server, tools["firstpaint"], program, points)
            try:
                # The window takes the keyboard once it is active; then nothing else runs.
                time.sleep(0.3)
                before = settle(held.pid)
                server.run([tools["xtestkeys"], text, str(args.key_pause_us)], timeout=600)
                after = settle(held.pid)
            finally:
                held.end()
            if program == tools["crossword"]:
                wait_screen(server, start)
            return (after - before) / 1000 / len(text)  # microseconds per key

        for i, ours_first in enumerate(shuffled_pairs(args.pairs)):
            a, b = run_pair(ours_first,
                            lambda: typed(tools["crossword"], CROSSWORD_PAINTED),
                            lambda: typed(tools["bareqt"], BAREQT_PAINTED))
            figure.add(a, b)
            log(f"keys pair {i + 1}: {a:6.1f} / {b:6.1f} us per key")


def measure_idle(args, tools, figures, log):
    """Idle pairs run side by side in batches, each program on an Xvfb of its own: idle
    programs hardly compete, and 31 pairs of 20 s one after the other would take 20 minutes."""
    figure = figures["idle_ticks_ratio"]
    ticks = ([], [])
    batch = max(1, min(8, (os.cpu_count() or 2) // 2))
    pairs = args.pairs
    done = 0
    while done < pairs:
        n = min(batch, pairs - done)
        servers, helds = [], []
        try:
            for _ in range(2 * n):
                server = xharness.XServer("xvfb", 1024, 768)
                server.start()
                servers.append(server)
            for i in range(n):
                for j, (program, points) in enumerate([(tools["crossword"], CROSSWORD_PAINTED),
                                                      (tools["bareqt"], BAREQT_PAINTED)]):
                    helds.append(Held(servers[2 * i + j], tools["firstpaint"], program,
                                      points))
            time.sleep(1.0)
            before = [(cpu_ns(h.pid), cpu_ticks(h.pid)) for h in helds]
            time.sleep(args.idle)
            after = [(cpu_ns(h.pid), cpu_ticks(h.pid)) for h in helds]
        finally:
            for h in helds:
                h.end()
            for s in servers:
                s.stop()
        for i in range(n):
            ours_ns = after[2 * i][0] - before[2 * i][0]
            theirs_ns = after[2 * i + 1][0] - before[2 * i + 1][0]
            figure.add(ours_ns / 1e6, theirs_ns / 1e6)
            ticks[0].append(after[2 * i][1] - before[2 * i][1])
            ticks[1].append(after[2 * i + 1][1] - before[2 * i + 1][1])
            log(f"idle pair {done + i + 1}: {ours_ns / 1e6:6.2f} / {theirs_ns / 1e6:6.2f} ms CPU "
                f"in {args.idle:g} s, ticks {ticks[0][-1]} / {ticks[1][-1]}")
        done += n
    figure.note = (f"ticks {statistics.median(ticks[0]):g} / {statistics.median(ticks[1]):g}, "
                   f"{batch} pairs at a time")


def measure_check(args, tools, figures, log):
    out = subprocess.run([tools["checkboard"], "--benchmark_format=json",
                          f"--benchmark_min_time={args.check_min_time}"],
                         capture_output=True, text=True, check=True, timeout=300).stdout
    results = {b["name"]: b for b in json.loads(out)["benchmarks"]}
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}

    def ns(name):
        b = results[name]
        return b["real_time"] * scale[b["time_unit"]]

    figures["check_ns"].value = ns("CheckWrongLetters")
    figures["check_ns"].note = f"solved board {ns('CheckSolvedBoard'):.0f} ns"
    figures["paste_1mb_check_ms"].value = ns("CheckPastedMebibyte") / 1e6
    log(f"check: {ns('CheckWrongLetters'):.0f} ns, solved {ns('CheckSolvedBoard'):.0f} ns, "
        f"1 MiB in cell 1 {ns('CheckPastedMebibyte') / 1e6:.3f} ms")


def holds(name, value):
    op, target = TARGETS[name]
    return value <= target if op == "<=" else value < target


def report(figures, unavailable):
    print()
    print(f"| figure | crossword | bare Qt window | result | spread (quartiles) | target | holds |")
    print("|---|---|---|---|---|---|---|")
    for name in ORDER:
        f = figures[name]
        op, target = TARGETS[name]
        value = f.result()
        if value is None:
            print(f"| `{name}` | | | n/a | | {op} {target:g} | {unavailable.get(name, '')} |")
            continue
        ours = f"{statistics.median(f.ours):.2f} {f.unit}" if f.ours else ""
        theirs = f"{statistics.median(f.theirs):.2f} {f.unit}" if f.theirs else ""
        spread = f.spread()
        if f.note:
            spread = f"{spread} ({f.note})" if spread else f.note
        mark = "yes" if holds(name, value) else "NO"
        print(f"| `{name}` {f.what} | {ours} | {theirs} | {value:.3f} | {spread} | "
              f"{op} {target:g} | {mark} |")
    print()
    for name in ORDER:
        value = figures[name].result()
        print(f"{name}: {'n/a' if value is None else f'{value:.3f}'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--pairs", type=int, default=41)
    parser.add_argument("--cold-pairs", type=int, default=21,
                        help="pairs with the page cache dropped before every start")
    parser.add_argument("--desktop-cores", type=int, default=2,
                        help="the cores of the desktop settings")
    parser.add_argument("--keys", type=int, default=2000)
    parser.add_argument("--key-pause-us", type=int, default=1000)
    parser.add_argument("--idle", type=float, default=20.0)
    parser.add_argument("--check-min-time", type=float, default=0.5)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--crossword", help="the program to measure instead of BUILD_DIR's")
    parser.add_argument("--only", help="comma-separated figures to measure, the others skipped")
    parser.add_argument("--poll-probe", action="store_true",
                        help="firstpaint reads the screen every 250 us, not at each change")
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--require-all", action="store_true",
                        help="exit 1 unless every figure was measured (77 where an X server "
                        "cannot start here, unless CROSSWORD_REQUIRE_X=1)")
    args = parser.parse_args()
    random.seed(args.seed)
    if args.poll_probe:
        PROBE_OPTIONS.append("--poll")

    build = os.path.abspath(args.build)
    tools = {
        "crossword": os.path.abspath(args.crossword or os.path.join(build, "crossword")),
        "bareqt": os.path.join(build, "bench", "bareqt"),
        "firstpaint": os.path.join(build, "bench", "firstpaint"),
        "xtestkeys": os.path.join(build, "bench", "xtestkeys"),
        "checkboard": os.path.join(build, "bench", "checkboard"),
    }
    log = (lambda _: None) if args.quiet else (lambda line: print(line, flush=True))

    cores = len(os.sched_getaffinity(0))
    print(f"{cores} cores; {args.pairs} pairs of runs, crossword / bare Qt window, "
          f"in random order")
    if cores == 1:
        print("NOTE: one core only: the program's threads and the X server share it, so "
              "start-up figures include their waiting on each other")

    desktop = f"{args.desktop_cores} cores, a session bus"
    figures = {
        "startup_ratio_desktop": Figure("startup_ratio_desktop", "launch to painted board, "
                                        f"Xvfb 1024 x 768, {desktop}", "ms"),
        "startup_ratio_desktop_switch": Figure("startup_ratio_desktop_switch",
                                               "the same, Xorg 1280 x 1024 with the switch",
                                               "ms"),
        "startup_cpu_ratio": Figure("startup_cpu_ratio", "CPU time at the painted board, "
                                    f"{desktop}", "ms"),
        "startup_ratio": Figure("startup_ratio", "launch to painted board, Xvfb, every core, "
                                "no session bus", "ms"),
        "startup_ratio_cold": Figure("startup_ratio_cold", "launch to painted board, "
                                     f"{desktop}, page cache dropped", "ms"),
        "rss_ratio": Figure("rss_ratio", "resident memory at first paint", "MiB"),
        "key_cpu_ratio": Figure("key_cpu_ratio", f"CPU per key press and release "
                                f"({args.keys} keys)", "us"),
        "check_ns": Figure("check_ns", "CheckBoard, built-in board, wrong letters", "ns"),
        "paste_1mb_check_ms": Figure("paste_1mb_check_ms", "CheckBoard, 1 MiB in one cell",
                                     "ms"),
        "idle_ticks_ratio": Figure("idle_ticks_ratio", f"CPU in {args.idle:g} s idle", "ms"),
    }
    unavailable = {}
    steps = [
        (("startup_ratio_desktop", "startup_cpu_ratio"), measure_desktop,
         ("firstpaint", "bareqt")),
        (("startup_ratio_desktop_switch",), measure_desktop_switch, ("firstpaint", "bareqt")),
        (("startup_ratio", "rss_ratio"), measure_startup, ("firstpaint", "bareqt")),
        (("startup_ratio_cold",), measure_cold, ("firstpaint", "bareqt")),
        (("key_cpu_ratio",), measure_keys, ("firstpaint", "bareqt", "xtestkeys")),
        (("idle_ticks_ratio",), measure_idle, ("firstpaint", "bareqt")),
        (("check_ns", "paste_1mb_check_ms"), measure_check, ("checkboard",)),
    ]
    failed = {}
    only = set(args.only.split(",")) if args.only else None
    for names, step, needs in steps:
        if only is not None and not only & set(names):
            continue
        missing = [tools[t] for t in ("crossword", *needs) if not os.path.exists(tools[t])]
        try:
            if missing:
                raise RuntimeError(f"not built: {', '.join(missing)}")
            step(args, tools, figures, log)
        except xharness.Unavailable as reason:
            for name in names:
                unavailable[name] = str(reason).splitlines()[0]
            print(f"{', '.join(names)}: not measured: {reason}", flush=True)
        except (RuntimeError, OSError, subprocess.SubprocessError, AssertionError) as error:
            for name in names:
                figures[name].value = None
                figures[name].ratios.clear()
                failed[name] = str(error).splitlines()[0]
            print(f"{', '.join(names)}: failed: {error}", flush=True)
    report(figures, {**unavailable, **failed})
    if not args.require_all:
        return 0
    missing = [name for name in ORDER if figures[name].result() is None
               and not (name in ROOT_ONLY and name in unavailable)]
    if not missing:
        return 0
    if not failed and set(missing) <= set(unavailable) and os.environ.get("CROSSWORD_REQUIRE_X") != "1":
        return xharness.SKIP
    print(f"FAIL: not measured: {', '.join(missing)}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
