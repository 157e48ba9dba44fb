#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""keys_memory.py: the crossword's resident memory over a long session of typing.

    python3 bench/keys_memory.py BUILD_DIR [--keys N] [--warmup N] [--limit-kb KB]

BUILD_DIR holds crossword and bench/xtestkeys. Under Xorg with the dummy driver and a Russian
layout, keys go through XTest as a keyboard sends them: letters that spell no answer and
digits, each of which empties the cell it is typed into and moves on. Resident memory is read
(/proc/PID/status, VmRSS) once the program has handled the first WARMUP keys and again after
all KEYS; the run fails when it grew by more than LIMIT_KB. The results end with one
`name: value` line per figure.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

# Wrong letters and digits in turn: no row is ever right, so no dialog interrupts the typing.
KEYS = "ъыь1эю2щ3ж4"


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS in /proc/PID/status")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def settle(pid):
    """Waits until the program has used no CPU for half a second: every key is handled."""
    last = cpu_ticks(pid)
    while True:
        time.sleep(0.5)
        now = cpu_ticks(pid)
        if now == last:
            return
        last = now


def type_keys(server, xtestkeys, count):
    text = (KEYS * (count // len(KEYS) + 1))[:count]
    # In slices, so that no command line grows long.
    for start in range(0, count, 2000):
        server.run([xtestkeys, text[start:start + 2000], "100"], timeout=600)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--keys", type=int, default=60000)
    parser.add_argument("--warmup", type=int, default=1000)
    parser.add_argument("--limit-kb", type=int, default=512)
    args = parser.parse_args()
    crossword = os.path.join(args.build, "crossword")
    xtestkeys = os.path.join(args.build, "bench", "xtestkeys")

    with xharness.XServer("xorg") as server:
        server.set_keyboard_layouts("ru")
        with xharness.Program(crossword, server) as program:
            program.focus(program.find_window("crossword"))
            pid = program.process.pid
            type_keys(server, xtestkeys, args.warmup)
            settle(pid)
            warm = resident_kb(pid)
            type_keys(server, xtestkeys, args.keys - args.warmup)
            settle(pid)
            late = resident_kb(pid)
            server.key("Escape")
            program.wait_exit()

    growth = late - warm
    print(f"rss_after_{args.warmup}_keys_kb: {warm}")
    print(f"rss_after_{args.keys}_keys_kb: {late}")
    print(f"rss_growth_kb: {growth}")
    if growth > args.limit_kb:
        print(f"FAIL: resident memory grew by {growth} kB over {args.keys - args.warmup} keys "
              f"(limit {args.limit_kb} kB)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
