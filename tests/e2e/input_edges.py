# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""input_edges.py: input that the cells must not take, and commands that come from the system."""

import sys

from board_look import TITLE, WINDOW, Screen, client_to_screen, is_dark, screenshot_when
from xharness import Program, XServer, case, expect, main

HINT_BUTTON = client_to_screen(681, 707)
CELL_1 = (441, 149)
CELL_7 = (503, 180)  # the second cell of row 2
CELL_INSIDE = (3, 3, 24, 20)  # a cell's inside, within its 1-pixel border


def cell_box(cell):
    return (cell[0] + CELL_INSIDE[0], cell[1] + CELL_INSIDE[1], CELL_INSIDE[2], CELL_INSIDE[3])


def centre(cell):
    return client_to_screen(cell[0] + 15, cell[1] + 13)


def dark_pixels(screen, cell):
    return screen.count(cell_box(cell), is_dark)


def drawn_pixels(screen, cell):
    """Pixels of a cell's inside that are neither of the plain backgrounds a cell takes."""
    plain = {(255, 255, 255), (250, 250, 170), (210, 250, 250)}
    return screen.count(cell_box(cell), lambda p: p not in plain)


@case
def middle_click_pastes_nothing(crossword):
    """The middle button pastes the X selection into an edit box; a cell takes text from its
    own menu only, so a letter selected elsewhere must not land in the clicked cell."""
    with XServer("xvfb", 1024, 768) as server:
        server.set_keyboard_layouts("us,ru")
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            program.focus(window)
            server.type("т")
            # A double click selects the letter, which makes it the X selection.
            server.run(["xdotool", "mousemove", "--sync", *map(str, centre(CELL_1)),
                        "click", "--repeat", "2", "1"])
            # Selected, the letter stands on the selection's colour.
            screen = screenshot_when(server, "typed.png", lambda s: drawn_pixels(s, CELL_1) > 100)
            if drawn_pixels(screen, CELL_1) <= 100:
                raise AssertionError("the letter typed into cell 1 is not shown selected")
            server.click(*centre(CELL_7), button=2)
            program.handled(window)
            screen = Screen(server.screenshot(f"{server.tmp}/after.png"))
            # The press may give cell 7 the focus, and its caret is one column of pixels; a
            # pasted letter would cover several.
            columns = {x for x, y in screen.points(cell_box(CELL_7)) if is_dark(screen.pixel(x, y))}
            expect("columns with dark pixels in cell 7 after a middle click",
                   len(columns) <= 1, True)


@case
def alt_f4_closes_the_dialog_then_the_program(crossword):
    """Without a window manager the program carries out the system's close command itself."""
    with XServer("xvfb", 1024, 768) as server:
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            program.focus(window)
            server.click(*HINT_BUTTON)
            dialog = program.find_window("Подсказка")
            program.focus(dialog)
            server.key("alt+F4")
            program.focus(window)
            expect("dialog still shown after Alt+F4",
                   dialog in server.visible_windows("Подсказка"), False)
            expect("program still running after Alt+F4 in the dialog", program.process.poll(),
                   None)
            server.key("alt+F4")
            expect("exit code after Alt+F4 in the main window", program.wait_exit(), 0)


@case
def the_command_line_is_ignored(crossword):
    """Qt's own options would retitle, move or restyle the windows; the program takes none."""
    with XServer("xvfb", 1024, 768) as server:
        args = ["-qwindowtitle", "Другое", "-geometry", "300x200+50+50", "-reverse"]
        with Program(crossword, server, args=args) as program:
            window = program.find_window(TITLE)
            expect("window geometry", program.wait_geometry(window, WINDOW), WINDOW)
            program.end_with_escape(window)


if __name__ == "__main__":
    sys.exit(main())
