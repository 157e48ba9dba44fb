#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""screen_reader_lag.py: how far the board and Orca fall behind a pupil who types the whole
board with Orca running.

    /usr/bin/python3 bench/screen_reader_lag.py BUILD_DIR... [--pauses 60,100,175] [--runs 5]
                                                   [--debug-log]

BUILD_DIR holds crossword and bench/xtestkeys. Under Xorg with the dummy driver and a Russian
layout, Orca 43 runs on a private session (tests/e2e/screenreader.py) and the 79 letters of
the solution go through XTest, one key every PAUSE ms. While Orca runs, Qt holds each key
until the screen reader has seen it, so the board falls behind when Orca does. Measured from
the moment the last key is sent: when the completion dialog is mapped (the board's lag), and
when Orca says «Отлично!» (the speech's lag, read from the messages speech-dispatcher logs).
Also: how many of the ten rows' marks Orca said (it drops events when its queue floods), the
keys Qt gave up waiting for (`keyEventError` in the program's output), the CPU time of the
program and of Orca meanwhile, and with --debug-log, Orca keeping its debug log as the tests
run it (which costs it time for every event), the accessibility events it took in per key. The results end with one `BUILD name: value` line
per figure, the median of the runs with their range; several builds are run in turns, so
that the load of the machine falls on each alike.
"""

import argparse
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402
from screenreader import Orca, ScreenReaderBus  # noqa: E402

ANSWERS = ["тонна", "куб", "периметр", "радиус", "сложение", "уравнение", "миллион", "стороны",
           "переместительный", "правильная"]
KEYS = sum(len(answer) for answer in ANSWERS)


def seconds_of_day(at):
    moment = time.localtime(at)
    return moment.tm_hour * 3600 + moment.tm_min * 60 + moment.tm_sec + at % 1


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def queued_events(orca):
    """The accessibility events that Orca has taken in so far (those it ignores at once left
    out)."""
    return orca.logged("EVENT MANAGER: Queueing object:") + orca.logged(
        "EVENT MANAGER: Queueing focus:")


def one_run(build, pause_ms, debug_log):
    crossword = os.path.join(build, "crossword")
    xtestkeys = os.path.join(build, "bench", "xtestkeys")
    with xharness.XServer("xorg") as server, ScreenReaderBus(server, client=False) as bus, \
            Orca(bus, debug_log=debug_log) as orca, \
            xharness.Program(crossword, server) as program:
        server.set_keyboard_layouts("ru")
        window = program.find_window("crossword")
        program.focus(window)
        if not xharness.wait_until(lambda: any("1 по горизонтали" in s.text
                                               for s in orca.spoken()), 20):
            raise AssertionError(f"orca never read cell 1: {orca.spoken()}")
        events_before = queued_events(orca) if debug_log else 0
        cpu_before = cpu_seconds(program.process.pid), cpu_seconds(orca.pid())
        server.run([xtestkeys, "".join(ANSWERS), str(pause_ms * 1000)], timeout=600)
        sent = time.time()
        dialog = program.find_window("Готово!", timeout=120)
        mapped = time.time()
        praised = xharness.wait_until(
            lambda: next((s for s in orca.spoken() if "Отлично!" in s.text), None), 120)
        if praised is None:
            raise AssertionError(f"orca never said the praise: {orca.spoken()[-5:]}")
        marks = sum(any(f"строка {row} решена" in s.text for s in orca.spoken())
                    for row in range(1, 11))
        events = queued_events(orca) - events_before if debug_log else 0
        program_cpu = cpu_seconds(program.process.pid) - cpu_before[0]
        orca_cpu = cpu_seconds(orca.pid()) - cpu_before[1]
        with open(program.output, errors="replace") as out:
            no_reply = out.read().count("keyEventError")
        del dialog
        figures = {
            "board_lag_s": mapped - sent,
            "speech_lag_s": praised.at - seconds_of_day(sent),
            "marks_said": marks,
            "keys_given_up": no_reply,
            "program_cpu_s": program_cpu,
            "orca_cpu_s": orca_cpu,
        }
        if debug_log:
            figures["events_per_key"] = events / KEYS
        return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+", metavar="BUILD_DIR",
                        help="several are measured side by side, in turns drawn at random")
    parser.add_argument("--pauses", default="60,100,175")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--debug-log", action="store_true",
                        help="Orca keeps its debug log, as the tests run it")
    args = parser.parse_args()
    results = []
    for pause in [int(p) for p in args.pauses.split(",")]:
        runs = {build: [] for build in args.builds}
        for i in range(args.runs):
            for build in random.sample(args.builds, len(args.builds)):
                try:
                    run = one_run(build, pause, args.debug_log)
                finally:
                    xharness._stop_started()
                print(f"{build}, {pause} ms a key, run {i + 1}: " + ", ".join(
                    f"{k} {v:.2f}" if isinstance(v, float) else f"{k} {v}"
                    for k, v in run.items()), flush=True)
                runs[build].append(run)
        for build in args.builds:
            figures = {name: [run[name] for run in runs[build]] for name in runs[build][0]}
            results.append((build, pause, figures))
    for build, pause, figures in results:
        for name, values in figures.items():
            print(f"{build} {name}_{pause}ms: {statistics.median(values):.2f} "
                  f"({min(values):.2f}..{max(values):.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
