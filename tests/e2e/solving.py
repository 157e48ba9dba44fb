# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""solving.py: the crossword solved on a real keyboard, its marks, hint and closing dialog."""

import sys

from board_look import (ANSWERS, CLIENT_ORIGIN, HIGHLIGHT, KEY, MARK_SIZE, START, TITLE, Look,
                        client_to_screen, is_dark, mark_box, painted, screenshot_when,
                        start_and_check_window)
from xharness import Program, UnmapWatch, XServer, case, expect, main, wait_until

DONE = "Готово!"
HINT = "Подсказка"
# The dialog's client area, which is the whole window where no window manager adds a frame.
DIALOG_SIZE = (400, 174)
DIALOG_OK = (152, 136, 75, 25)
# The message line starts at 8, 16, one line of bold text 19 high. "Отлично!" ends well before
# x 150; "С подсказкой и я бы сумел!" runs on to about 227, where the picture begins soon after.
MESSAGE_START = (8, 16, 60, 19)
LONG_MESSAGE_TAIL = (150, 16, 76, 19)
HINT_BUTTON_CENTRE = (681, 707)
CELL_1_CENTRE = (456, 164)


def overlaps(box, other):
    left, top, width, height = box
    o_left, o_top, o_width, o_height = other
    return (left < o_left + o_width and o_left < left + width
            and top < o_top + o_height and o_top < top + height)


def marks_wrong(look, screen, solved, hidden=None):
    """The rows whose mark is not as it should be: shown for rows 1 to solved, absent after;
    rows whose box lies under the hidden client rectangle are not looked at."""
    wrong = []
    for row in range(1, 11):
        if hidden and overlaps(mark_box(row), hidden):
            continue
        shown = look.shows_mark(screen, row)
        absent = look.shows_no_mark(screen, row)
        if (row <= solved and not shown) or (row > solved and not absent):
            wrong.append(f"row {row} ({'no mark' if absent else 'mark' if shown else 'other'})")
    return wrong


def wait_closed(server, title, timeout=3.0):
    if not wait_until(lambda: not server.visible_windows(title), timeout):
        raise AssertionError(f'the window "{title}" is still mapped after {timeout:.0f} s')


def expect_stays_closed(server, program, window, title):
    program.handled(window)
    if server.visible_windows(title):
        raise AssertionError(f'"{title}" was mapped again after it was closed')


def dialog_geometry(server, dialog):
    geometry = server.geometry("-id", str(dialog))
    expect("dialog geometry (x, y, width, height), centred on 1024 x 768", geometry,
           (312, 297, *DIALOG_SIZE))
    return geometry


def dialog_message(server, dialog_box, name):
    """(dark pixels at the message's start, dark pixels where only a long message reaches), read
    once the dialog shows its text."""
    def message_start(screen):
        return screen.of_window(dialog_box).count(MESSAGE_START, is_dark)

    screen = screenshot_when(server, name, lambda s: message_start(s) > 20)
    return message_start(screen), screen.of_window(dialog_box).count(LONG_MESSAGE_TAIL, is_dark)


def expect_praise_and_close(server, box):
    """The completion dialog at box praises a board solved without a hint; a click on its OK
    button closes it."""
    start, tail = dialog_message(server, box, "done.png")
    expect("message drawn at the label's start (dark pixels > 20)", start > 20, True)
    expect(f"dark pixels at {LONG_MESSAGE_TAIL} with no hint asked", tail, 0)
    ok_left, ok_top, ok_width, ok_height = DIALOG_OK
    server.click(box[0] + ok_left + ok_width // 2, box[1] + ok_top + ok_height // 2)
    wait_closed(server, DONE)


def start_solving(server, program):
    server.set_keyboard_layouts()
    window = start_and_check_window(program, server)
    program.focus(window)
    screenshot_when(server, "fresh.png", painted)
    return window


@case
def typing_row_after_row_shows_each_mark_then_the_completion(crossword):
    look = Look()
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_solving(server, program)
            for row, answer in enumerate(ANSWERS, 1):
                server.type(answer)
                if row < 10:
                    screen = screenshot_when(server, f"row{row}.png",
                                             lambda s: not marks_wrong(look, s, row))
                    hidden = None
                else:
                    # The last letter completes the board: the dialog comes up over the grid.
                    dialog = program.find_window(DONE, timeout=5)
                    box = dialog_geometry(server, dialog)
                    hidden = (box[0] - CLIENT_ORIGIN, box[1] - CLIENT_ORIGIN, *box[2:])
                    screen = screenshot_when(server, f"row{row}.png",
                                             lambda s: not marks_wrong(look, s, row, hidden))
                wrong = marks_wrong(look, screen, row, hidden)
                if wrong:
                    raise AssertionError(f"after typing row {row} ({answer}) marks wrong in: "
                                         + ", ".join(wrong))
            expect("main window's title with the dialog up", server.window_name(window), TITLE)
            expect_praise_and_close(server, box)
            expect_stays_closed(server, program, window, DONE)
            program.end_with_escape(window)
            expect("screen size after Esc", server.screen_size(), START)


@case
def a_hint_changes_the_completion_text_and_esc_leaves_the_dialog_open(crossword):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_solving(server, program)
            server.click(*client_to_screen(*HINT_BUTTON_CENTRE))
            hint = program.find_window(HINT, timeout=5)
            program.focus(hint)
            server.key("space")
            wait_closed(server, HINT)
            # The hint leaves the focus on its button; a click brings it back to cell 1.
            program.focus(window)
            server.click(*client_to_screen(*CELL_1_CENTRE))
            server.type("".join(ANSWERS))
            dialog = program.find_window(DONE, timeout=5)
            box = dialog_geometry(server, dialog)
            start, tail = dialog_message(server, box, "done.png")
            expect("message drawn at the label's start (dark pixels > 20)", start > 20, True)
            expect(f"the hinted message reaches into {LONG_MESSAGE_TAIL} (dark pixels > 20)",
                   tail > 20, True)
            program.focus(dialog)
            # A dialog that Esc closed would come up again on the key's release, which the
            # board then takes: so the dialog must not have been unmapped at all.
            with UnmapWatch(server.display, dialog) as watch:
                server.key("Escape")
                program.handled(window)
                expect("times the dialog was unmapped while Esc was handled", watch.unmaps(), 0)
            expect("the dialog is still mapped once Esc is handled", server.visible_windows(DONE),
                   [dialog])
            expect("the program still runs after Esc in the dialog", program.process.poll(),
                   None)
            server.key("space")
            wait_closed(server, DONE)
            program.end_with_escape(window)
            expect("screen size after Esc", server.screen_size(), START)


# A crossword of the tests' own, built from tests/puzzles/four_rows.txt into a program of its
# own. The marked letters, у г о л, stand in the key column 4, so the shifts are 4 - 3, 4 - 3,
# 4 - 1 and 4 - 4; the grid is 8 columns wide (row 2 ends in column 1 + 7), so it starts at
# (1020 - (32 * 8 - 2)) / 2 = 383 across, and four rows start at 309 - 16 * 4 = 245 down.
FOUR_ROWS_TITLE = "crossword-four-rows"
FOUR_ROWS_ANSWERS = ["круг", "отгадка", "ось", "овал"]
FOUR_ROWS_SHIFTS = [1, 1, 3, 0]
FOUR_ROWS_KEY_COLUMN = 4
FOUR_ROWS_GRID = (383, 245)


def four_rows_cell_centre(row, column):
    left, top = FOUR_ROWS_GRID
    return left + 31 * (column - 1) + 15, top + 31 * (row - 1) + 13


def four_rows_marks_wrong(look, screen, solved):
    """The rows whose mark is not as it should be: shown for rows 1 to solved, absent after.
    A mark stands 20 left of its row's label, which stands 33 left of the row's first cell."""
    left, top = FOUR_ROWS_GRID
    wrong = []
    for row, shift in enumerate(FOUR_ROWS_SHIFTS, 1):
        box = (left + 31 * shift - 33 - 20, top + 31 * (row - 1), *MARK_SIZE)
        shown = look.mark_mismatches(screen, box) == 0
        absent = look.background_mismatches(screen, box) == 0
        if (row <= solved and not shown) or (row > solved and not absent):
            wrong.append(f"row {row} ({'no mark' if absent else 'mark' if shown else 'other'})")
    return wrong


@case
def a_crossword_of_its_own_file_is_shown_and_solved(crossword_four_rows):
    look = Look()
    rows = len(FOUR_ROWS_ANSWERS)
    cell_1 = four_rows_cell_centre(1, FOUR_ROWS_SHIFTS[0] + 1)
    with XServer("xorg") as server:
        with Program(crossword_four_rows, server) as program:
            server.set_keyboard_layouts()
            window = start_and_check_window(program, server, title=FOUR_ROWS_TITLE)
            program.focus(window)
            screen = screenshot_when(server, "fresh.png", lambda s: s.pixel(*cell_1) == HIGHLIGHT)
            expect(f"cell 1 at {cell_1}", screen.pixel(*cell_1), HIGHLIGHT)
            for row in range(1, rows + 1):
                centre = four_rows_cell_centre(row, FOUR_ROWS_KEY_COLUMN)
                expect(f"key cell of row {row} at {centre}", screen.pixel(*centre), KEY)
            expect("rows whose mark is wrong before any letter",
                   four_rows_marks_wrong(look, screen, 0), [])

            for row, answer in enumerate(FOUR_ROWS_ANSWERS[:-1], 1):
                server.type(answer)
                screen = screenshot_when(server, f"row{row}.png",
                                         lambda s: not four_rows_marks_wrong(look, s, row))
                expect(f"rows whose mark is wrong after typing row {row} ({answer})",
                       four_rows_marks_wrong(look, screen, row), [])

            # The last letter completes the board: the dialog comes up with the praise.
            server.type(FOUR_ROWS_ANSWERS[-1])
            dialog = program.find_window(DONE, timeout=5)
            box = dialog_geometry(server, dialog)
            expect_praise_and_close(server, box)
            screen = screenshot_when(server, "solved.png",
                                     lambda s: not four_rows_marks_wrong(look, s, rows))
            expect("rows whose mark is wrong once solved",
                   four_rows_marks_wrong(look, screen, rows), [])
            program.end_with_escape(window)


if __name__ == "__main__":
    sys.exit(main())
