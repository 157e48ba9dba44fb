#!/usr/bin/env python3
"""startup.py: how long the crossword takes from launch to a painted board, and its memory.

Runs the program several times under a private Xvfb at 1024 x 768 through bench/firstpaint,
which polls the screen until cell 1 shows its highlight colour, and reports each run's time
from launch to that first paint and the resident memory then, and their medians.

    cmake --build build --target firstpaint
    python3 bench/startup.py build/crossword [runs]
"""

import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

# Inside cell 1, which stands at client 441, 149 of the window at 2, 2, in light yellow.
CELL1 = (441 + 2 + 20, 149 + 2 + 12)
HIGHLIGHT = (250, 250, 170)


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/crossword")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    probe = os.path.join(os.path.dirname(program), "bench", "firstpaint")
    times, memory = [], []
    with xharness.XServer("xvfb", 1024, 768) as server:
        for i in range(runs):
            out = server.run([probe, program, *map(str, CELL1), *map(str, HIGHLIGHT)],
                             timeout=30).stdout.split()
            times.append(float(out[0]))
            memory.append(int(out[2]) / 1024)
            print(f"run {i + 1}: board painted after {times[-1]:6.1f} ms, "
                  f"{memory[-1]:5.1f} MiB resident")
    print(f"median: {statistics.median(times):.1f} ms, {statistics.median(memory):.1f} MiB")


if __name__ == "__main__":
    main()
