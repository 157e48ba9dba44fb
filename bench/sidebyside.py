#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""sidebyside.py: builds of the crossword started in one series, beside the bare window.

    python3 bench/sidebyside.py BUILD_DIR NAME=PROGRAM [NAME=PROGRAM ...] [--rounds N]
        [--setting desktop|switch|every|cold]

Each round starts every program once, the bare window among them, in an order drawn anew for
the round, in one of run.py's settings (desktop by default: Xvfb, 2 cores, a session bus).
For each program it prints the medians of its time to the painted board and of its CPU time
then, its median ratio to the bare window over the rounds, and the median over the rounds of
its difference from the first program's (the reference): how a piece turned off or changed
is judged against the whole program. BUILD_DIR gives bareqt and firstpaint.
"""

import argparse
import os
import random
import statistics
import sys

import run


SETTINGS = {
    "desktop": lambda cores: run.Setting("desktop", "xvfb", cores, bus=True),
    "switch": lambda cores: run.Setting("switch", "xorg", cores, bus=True),
    "every": lambda cores: run.Setting("every", "xvfb"),
    "cold": lambda cores: run.Setting("cold", "xvfb", cores, bus=True, cold=True),
}


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("programs", nargs="+", help="NAME=PROGRAM; the first is the reference")
    parser.add_argument("--rounds", type=int, default=41)
    parser.add_argument("--setting", choices=SETTINGS, default="desktop")
    parser.add_argument("--cores", type=int, default=2)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--one-point", action="append", default=[], metavar="NAME",
                        help="program NAME is painted once cell 1 is, as the bare window is "
                             "(bench/samecontent: the board's content, its captions placed "
                             "a little apart)")
    parser.add_argument("--poll-probe", action="store_true",
                        help="firstpaint reads the screen every 250 us, not at each change")
    args = parser.parse_args()
    random.seed(args.seed)
    if args.poll_probe:
        run.PROBE_OPTIONS.append("--poll")
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "firstpaint")
    programs = [("bare", os.path.join(build, "bench", "bareqt"), run.BAREQT_PAINTED)]
    for given in args.programs:
        name, _, path = given.partition("=")
        points = run.BAREQT_PAINTED if name in args.one_point else run.CROSSWORD_PAINTED
        programs.append((name, os.path.abspath(path), points))
    names = [name for name, _, _ in programs]
    wall = {name: [] for name in names}
    cpu = {name: [] for name in names}
    setting = SETTINGS[args.setting](args.cores)
    with setting.running() as server:
        screen = server.screen_size()

        def start(path, points):
            held = run.startup_once(server, probe, path, points, setting)
            if server.kind == "xorg":
                run.wait_screen(server, screen)
            return held

        for _, path, points in programs:
            start(path, points)
        for round_number in range(args.rounds):
            order = list(programs)
            random.shuffle(order)
            for name, path, points in order:
                held = start(path, points)
                wall[name].append(held.ms)
                cpu[name].append(held.cpu_ms)
            print(f"round {round_number + 1}: "
                  + ", ".join(f"{n} {wall[n][-1]:.1f}/{cpu[n][-1]:.1f}" for n in names),
                  flush=True)
    reference = programs[1][0]
    print()
    probe = "the screen read every 250 us" if args.poll_probe else "the screen read at each change"
    print(f"{setting.describe()}, {probe}, {args.rounds} rounds; ms, medians (quartiles)")
    print("| program | painted | CPU | / bare, painted | / bare, CPU | less the reference, painted | CPU |")
    print("|---|---|---|---|---|---|---|")
    for name in names:
        ratio = [w / b for w, b in zip(wall[name], wall["bare"])]
        cpu_ratio = [c / b for c, b in zip(cpu[name], cpu["bare"])]
        delta = [w - r for w, r in zip(wall[name], wall[reference])]
        cpu_delta = [c - r for c, r in zip(cpu[name], cpu[reference])]
        q = quartiles(ratio)
        print(f"| {name} | {statistics.median(wall[name]):.2f} | {statistics.median(cpu[name]):.2f} "
              f"| {statistics.median(ratio):.3f} ({q[0]:.3f}..{q[1]:.3f}) "
              f"| {statistics.median(cpu_ratio):.3f} "
              f"| {statistics.median(delta):+.2f} | {statistics.median(cpu_delta):+.2f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
