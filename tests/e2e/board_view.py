# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""board_view.py: the main window on a real 1024 x 768 screen, read back pixel by pixel."""

import os
import shutil
import signal
import sys

from board_look import (BLACK, BUTTON_DESIGN_TOP, CLOSE_BUTTON, HIGHLIGHT, HINT_BUTTON, KEY,
                        ROW_TOPS, START, WHITE, WINDOW, Look, client_to_screen, is_dark,
                        label_box, mark_box, painted, screenshot_when, start_and_check_window)
from xharness import Program, XServer, case, command, expect, main


def is_maroon(pixel):
    r, g, b = pixel
    return r > 100 and g < 60 and b < 60


def frame_points():
    """Screen points of the window's 4-pixel frame: the outermost pixel black, 3 white inside."""
    left, top, width, height = WINDOW
    right, bottom = left + width - 1, top + height - 1
    points = []
    for y in (10, 384, 760):
        points += [(f"left edge y {y}", (left, y), BLACK),
                   (f"right edge y {y}", (right, y), BLACK)]
        points += [(f"inside left edge x {x} y {y}", (x, y), WHITE) for x in (3, 4, 5)]
        points += [(f"inside right edge x {x} y {y}", (x, y), WHITE) for x in (1018, 1019, 1020)]
    for x in (10, 512, 1000):
        points += [(f"top edge x {x}", (x, top), BLACK),
                   (f"bottom edge x {x}", (x, bottom), BLACK)]
        points += [(f"inside top edge x {x} y {y}", (x, y), WHITE) for y in (3, 4, 5)]
        points += [(f"inside bottom edge x {x} y {y}", (x, y), WHITE) for y in (762, 763, 764)]
    return points


def board_checks(screen, look):
    """(what, seen, expected) for every part of the fresh board, so that one run names all
    that is wrong at once."""
    checks = []
    for name, (x, y), colour in frame_points():
        checks.append((f"screen pixel {x}, {y} ({name})", screen.picture.pixel(x, y), colour))
    # Structured corners of the picture match it only where it stands at exactly 4, 4.
    for name, box in (("top left", (4, 4, 56, 56)), ("bottom right", (960, 704, 56, 56))):
        checks.append((f"pixels far from the background picture, {name} corner",
                       look.background_mismatches(screen, box), 0))
    checks.append(("cell 1 (client 462, 162)", screen.pixel(462, 162), HIGHLIGHT))
    for row, top in enumerate(ROW_TOPS, 1):
        checks.append((f"key cell of row {row} (client 486, {top + 20})",
                       screen.pixel(486, top + 20), KEY))
    checks.append(("cell 3 (client 513, 169)", screen.pixel(513, 169), WHITE))
    checks.append(("cell 79 (client 580, 448)", screen.pixel(580, 448), WHITE))
    # Cells 1, 54 and 79 at lefts 441, 255 and 565: a dark border there, parchment just left.
    for cell, left, top in ((1, 441, 149), (54, 255, 397), (79, 565, 428)):
        checks.append((f"cell {cell}'s left border at client x {left} is dark",
                       is_dark(screen.pixel(left, top + 11)), True))
        checks.append((f"the gap left of cell {cell} (client x {left - 1}) is not dark",
                       is_dark(screen.pixel(left - 1, top + 11)), False))
    for row in range(1, 11):
        checks.append((f"pixels of row {row}'s mark box {mark_box(row)} far from the background",
                       look.background_mismatches(screen, mark_box(row)), 0))
        box = label_box(row)
        checks.append((f"number label {row} {box} has its digits drawn",
                       screen.count(box, is_dark) >= 15, True))
        if row < 10:
            # One digit and a full stop stand flush right: the box's left third stays empty.
            checks.append((f"number label {row} is right-justified (left third empty)",
                           screen.count((box[0], box[1], 10, box[3]), is_dark), 0))
    checks.append(("title box has the title in maroon (more than 1000 pixels)",
                   screen.count((64, 60, 898, 44), is_maroon) > 1000, True))
    for line in range(1, 11):
        box = (72, 512 + 16 * (line - 1), 29, 16)
        checks.append((f"clue line {line} has its number drawn at {box}",
                       screen.count(box, is_dark) >= 20, True))
    for name, (left, top, width, height) in (("hint", HINT_BUTTON), ("close", CLOSE_BUTTON)):
        area = width * height
        checks.append((f"{name} button at top {top} covers the picture (80 % of its pixels)",
                       look.background_mismatches(screen, (left, top, width, height))
                       > 0.8 * area, True))
        checks.append((f"pixels far from the picture where the {name} button stood at design",
                       look.background_mismatches(screen, (left, BUTTON_DESIGN_TOP, width,
                                                           height)), 0))
    return checks


def fresh_board(server, program, name):
    start_and_check_window(program, server)
    return screenshot_when(server, name, painted)


@case
def window_shows_the_board_at_1024_by_768(crossword):
    look = Look()
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            screen = fresh_board(server, program, "board.png")
            wrong = [f"{what}: expected {expected}, got {seen}"
                     for what, seen, expected in board_checks(screen, look) if seen != expected]
            if wrong:
                raise AssertionError("\n  " + "\n  ".join(wrong))


# The desktop's ways of asking for a larger scale; each must leave the layout in pixels.
SCALES = {
    "xft_dpi_192": ({}, "Xft.dpi: 192\n"),
    "qt_scale_factor_2": ({"QT_SCALE_FACTOR": "2"}, None),
    "gdk_scale_2": ({"GDK_SCALE": "2"}, None),
}


@case(scale=SCALES)
def desktop_scale_leaves_the_layout_in_pixels(crossword, scale):
    env, resources = SCALES[scale]
    # The caret blinks in cell 1; every other pixel must be the same as at the plain density.
    caret_cell = (441, 149, 30, 30)
    cx, cy, cw, ch = caret_cell
    outside_caret_cell = [(x, y) for y in range(WINDOW[3]) for x in range(WINDOW[2])
                          if not (cx <= x < cx + cw and cy <= y < cy + ch)]
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            plain = fresh_board(server, program, "plain.png")
            program.send_signal(signal.SIGTERM)
            expect("exit code of the plain run", program.wait_exit(), 0)
        if resources:
            server.merge_resources(resources)
        with Program(crossword, server, env=env) as program:
            scaled = fresh_board(server, program, "scaled.png")
            expect(f"cell 1 (client 462, 162) under {scale}", scaled.pixel(462, 162), HIGHLIGHT)
            differ = [point for point in outside_caret_cell
                      if scaled.pixel(*point) != plain.pixel(*point)]
            if differ:
                raise AssertionError(f"{len(differ)} client pixels differ from the plain run "
                                     f"(outside cell 1 {caret_cell}), the first at {differ[0]}")


@case
def close_button_ends_the_program_and_restores(crossword):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            fresh_board(server, program, "board.png")
            left, top, width, height = CLOSE_BUTTON
            server.click(*client_to_screen(left + width // 2, top + height // 2 - 1))
            expect("exit code after the close button", program.wait_exit(), 0)
            expect("screen size after the close button", server.screen_size(), START)


@command
def save_screenshot(out, crossword):
    """Not a test: the README's picture, with row 1 solved and the next word begun."""
    look = Look()
    with XServer("xorg") as server:
        server.set_keyboard_layouts()
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server)
            program.focus(window)
            server.type("тоннаку")
            screen = screenshot_when(server, "readme.png", lambda s: look.shows_mark(s, 1))
            if not look.shows_mark(screen, 1):
                raise AssertionError("row 1's mark did not appear")
            os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
            shutil.copyfile(os.path.join(server.tmp, "readme.png"), out)
            print(f"wrote {out}")


if __name__ == "__main__":
    sys.exit(main())
