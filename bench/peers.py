#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""peers.py: the crossword beside two word games a school might pick instead, from Debian.

    python3 bench/peers.py BUILD_DIR [--runs N]

Installs khangman and kanagram through apt-get where they are missing (root, or sudo), then
times each program the same way under a private Xvfb at 1024 x 768: from launch to its first
mapped window, and its peak resident memory 2 s after that. A program that cannot be
installed or shows no window is reported as such, and the others are still measured.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

PEERS = ["khangman", "kanagram"]


def install(packages):
    missing = [p for p in packages if shutil.which(p) is None]
    if not missing:
        return
    command = ["apt-get", "install", "-y", "-q", "--no-install-recommends", *missing]
    if os.geteuid() != 0:
        command.insert(0, "sudo")
    print(f"installing {' '.join(missing)} ...", flush=True)
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        print(f"could not install {' '.join(missing)} ({result.returncode}): "
              f"{result.stderr.strip().splitlines()[-1:] or ''}")


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def time_once(server, probe, argv):
    process = subprocess.Popen([probe, "--hold", "--mapped", *argv], env=server.env(),
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline().split()
    if len(line) < 7:
        process.stdin.close()
        process.wait(30)
        raise RuntimeError(process.stderr.read().strip().splitlines()[-1:] or "no window")
    ms, pid = float(line[0]), int(line[6])
    time.sleep(2.0)
    peak = status_kib(pid, "VmHWM:")
    process.stdin.close()
    process.wait(30)
    return ms, peak / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "firstpaint")
    install(PEERS)

    programs = [("crossword", [os.path.join(build, "crossword")]),
                ("bare Qt window", [os.path.join(build, "bench", "bareqt")])]
    programs += [(name, [shutil.which(name)]) for name in PEERS if shutil.which(name)]
    for name in PEERS:
        if not shutil.which(name):
            print(f"{name}: not installed, not measured")

    rows = []
    with xharness.XServer("xvfb", 1024, 768) as server:
        for name, argv in programs:
            times, peaks = [], []
            try:
                for _ in range(args.runs):
                    ms, peak = time_once(server, probe, argv)
                    times.append(ms)
                    peaks.append(peak)
            except RuntimeError as error:
                print(f"{name}: no window: {error}")
                continue
            rows.append((name, statistics.median(times), min(times), max(times),
                         statistics.median(peaks)))

    print()
    print(f"| program ({args.runs} runs) | launch to first mapped window | range | "
          f"peak memory |")
    print("|---|---|---|---|")
    for name, median, low, high, peak in rows:
        print(f"| {name} | {median:.1f} ms | {low:.1f}..{high:.1f} ms | {peak:.1f} MiB |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
