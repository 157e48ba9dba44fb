# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""board_pixels.py: the board on the screen, pixel for pixel as in the reference screenshots.

The references in reference/ are whole screens under Xorg at 1024 x 768: the fresh board, and
the hint dialog over the board with its first row solved. They hold the look against changes
to how the windows are built and painted. Where a change alters the look on purpose, take
them again and look at them before committing:

    python3 tests/e2e/board_pixels.py capture-references build/crossword
"""

import os
import shutil
import sys
import time

from board_look import (Look, client_to_screen, painted, screenshot_when,
                        start_and_check_window)
from xharness import Picture, Program, XServer, case, command, main, wait_until

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
FRESH = "board.png"
HINT_OVER_ROW_1 = "board_hint.png"
HINT_BUTTON_CENTRE = (681, 707)
HINT = "Подсказка"
# The caret blinks in cell 1 (at client 441, 149) while the board waits for its first key:
# the one column it takes is left out of the comparison.
CARET = (client_to_screen(441, 149)[0] + 3, client_to_screen(441, 149)[1] + 3, 1, 21)


def without(picture, box):
    """The picture's samples with box blanked out."""
    rgb = bytearray(picture.rgb)
    left, top, width, height = box
    for y in range(top, top + height):
        start = 3 * (y * picture.width + left)
        rgb[start:start + 3 * width] = bytes(3 * width)
    return bytes(rgb)


def differences(seen, reference, ignore):
    """None when the pictures agree outside ignore, else what differs, in words."""
    if (seen.width, seen.height) != (reference.width, reference.height):
        return f"size {seen.width} x {seen.height}, reference {reference.width} x " \
               f"{reference.height}"
    a, b = without(seen, ignore), without(reference, ignore)
    if a == b:
        return None
    points = [(i // 3 % seen.width, i // 3 // seen.width) for i in range(0, len(a), 3)
              if a[i:i + 3] != b[i:i + 3]]
    xs, ys = [x for x, _ in points], [y for _, y in points]
    x, y = points[0]
    return (f"{len(points)} pixels differ, within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}; "
            f"first at {x}, {y}: {seen.pixel(x, y)} where the reference has {reference.pixel(x, y)}")


def screen_as(server, name, reference, ignore, timeout=3.0):
    """Waits for the screen to show the reference picture; fails saying what differs."""
    path = os.path.join(server.tmp, name)
    seen = wait_until(lambda picture: differences(picture, reference, ignore) is None, timeout,
                      read=lambda: server.screenshot(path))
    wrong = differences(seen, reference, ignore)
    if wrong:
        kept = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"crossword-seen-{name}")
        shutil.copyfile(path, kept)
        raise AssertionError(f"{name} is not as in reference/{name} ({kept}): {wrong}")


def show_states(server, program, each):
    """Brings the program to each referenced state in turn and hands each to each(name)."""
    window = start_and_check_window(program, server)
    program.focus(window)
    screenshot_when(server, "fresh.png", painted)
    each(FRESH, CARET)
    server.type("тонна")
    look = Look()
    screenshot_when(server, "row1.png", lambda screen: look.shows_mark(screen, 1))
    server.click(*client_to_screen(*HINT_BUTTON_CENTRE))
    program.focus(program.find_window(HINT, timeout=5))
    each(HINT_OVER_ROW_1, (0, 0, 0, 0))


@case
def the_board_and_the_hint_dialog_look_as_in_the_references(crossword):
    with XServer("xorg") as server:
        server.set_keyboard_layouts()
        with Program(crossword, server) as program:
            show_states(server, program,
                        lambda name, ignore: screen_as(server, name,
                                                       Picture.load(os.path.join(REFERENCES, name)),
                                                       ignore))


@command
def capture_references(crossword):
    """Takes the references anew from the program as it stands."""
    with XServer("xorg") as server:
        server.set_keyboard_layouts()

        def capture(name, _ignore):
            # Past the first flush and any repaint that follows it.
            time.sleep(0.5)
            server.screenshot(os.path.join(REFERENCES, name))
            print(f"wrote {os.path.join(REFERENCES, name)}")

        with Program(crossword, server) as program:
            show_states(server, program, capture)


if __name__ == "__main__":
    sys.exit(main())
