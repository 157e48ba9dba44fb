#!/usr/bin/env python3
"""startup.py: how long the crossword takes from launch to a painted board, and its memory.

Runs the program several times under a private Xvfb at 1024 x 768 and reports, per run and
as median: the time until the main window is mapped, the time until cell 1 is painted in its
highlight colour, and the resident memory once painted.

    python3 bench/startup.py build/crossword [runs]
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import xharness  # noqa: E402

# Cell 1 stands at client 441, 149 in the window at 2, 2; its inside is light yellow.
CELL1 = (441 + 2 + 10, 149 + 2 + 10)
HIGHLIGHT = (250, 250, 170)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(program_path, server, shot):
    with xharness.Program(program_path, server) as program:
        window = program.find_window("Вестарица", timeout=20)
        mapped = time.monotonic() - program.started
        while server.screenshot(shot).pixel(*CELL1) != HIGHLIGHT:
            if time.monotonic() - program.started > 20:
                raise AssertionError("cell 1 was never painted")
        painted = time.monotonic() - program.started
        rss = resident_kib(program.process.pid)
        program.request_close(window, os.path.join(os.path.dirname(program_path), "tests", "e2e", "sendclose"))
        program.wait_exit()
    return mapped, painted, rss


def main():
    program_path = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/crossword")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    results = []
    with xharness.XServer("xvfb", 1024, 768) as server:
        shot = os.path.join(server.tmp, "shot.png")
        for i in range(runs):
            mapped, painted, rss = one_run(program_path, server, shot)
            results.append((mapped, painted, rss))
            print(f"run {i + 1}: mapped {mapped * 1000:6.1f} ms, "
                  f"painted by {painted * 1000:6.1f} ms, {rss / 1024:5.1f} MiB resident")
    print(f"median: mapped {statistics.median(r[0] for r in results) * 1000:.1f} ms, "
          f"painted by {statistics.median(r[1] for r in results) * 1000:.1f} ms, "
          f"{statistics.median(r[2] for r in results) / 1024:.1f} MiB resident")
    print("(painted by: the first screenshot that shows the board, so it includes the "
          "screenshot's own time)")


if __name__ == "__main__":
    main()
