# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""orca_speech.py: what a pupil hears from a real screen reader, Orca, while solving: the
window's name and the first cell at the start, each typed letter and the cell it moves to, a
clicked cell by its name, each row's mark as it appears, the hint's answer and the
congratulation with their dialogs. Read from Orca's debug log, one `SPEECH OUTPUT:` line for
each thing it says (screenreader.py); run with the system's python3, as Orca is."""

import re
import sys

from board_look import (ANSWERS, CLOSE_BUTTON, HINT_BUTTON, client_to_screen,
                        start_and_check_window)
from screenreader import Orca, ScreenReaderBus
from xharness import Program, XServer, case, expect, main, wait_until

TITLE_NAME = 'Кроссворд "Тамбирелла"'
CELL_1 = "1 по горизонтали, 5 букв: Единица масс, равная 1000 кг."
CELL_6 = "2 по горизонтали, 3 буквы: Прямоугольный параллелепипед, у которого все ребра равны."
CELL_9 = "3 по горизонтали, 8 букв: Сумма длин всех сторон многоугольника."
PRAISE_AFTER_HINT = "С подсказкой и я бы сумел!"
FOUR_ROWS = ["круг", "отгадка", "ось", "овал"]


def mark_name(row):
    return f"строка {row} решена"


def says(text, phrase):
    """Whether phrase stands in what was said as words of their own (a letter's echo is the
    letter alone; a name is followed by Orca's word for the role)."""
    return re.search(rf"(^|\s){re.escape(phrase)}($|[\s.,!])", text) is not None


def count_said(orca, phrase):
    return sum(says(spoken.text, phrase) for spoken in orca.spoken())


def wait_said(orca, phrase, since, timeout=30.0):
    """The index after the first thing said from since on with phrase in it, and its text."""
    def found():
        for index, spoken in enumerate(orca.spoken()[since:], since):
            if says(spoken.text, phrase):
                return index + 1, spoken.text
        return None

    result = wait_until(found, timeout, interval=0.1)
    if not result:
        raise AssertionError(f"orca did not say {phrase!r} within {timeout:.0f} s; from "
                             f"phrase {since} on it said {orca.said_since(since)}, after "
                             f"{orca.said_since(max(0, since - 5))[:5]}")
    return result


def cells_of(bus, app):
    frame = bus.window(app, bus.pyatspi.ROLE_FRAME)
    return bus.of_role(frame, bus.pyatspi.ROLE_TEXT)


def centre(bus, accessible):
    extents = accessible.queryComponent().getExtents(bus.pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click_as_a_hand_does(server, orca, x, y):
    """Presses the button at x, y and lets it up once Orca has handled the press (or after 3 s
    without), as a hand's click lasts long enough for it to. Orca takes what the press lands
    on, once it handles it, for what the pupil turned to, and says nothing more of it: where
    the click has already moved the focus or brought a dialog up by then, it would say
    neither the cell's name nor the dialog."""
    pressed = "PROCESS OBJECT EVENT mouse:button:1p ^^^^^"
    handled = orca.logged(pressed)
    # No --sync: it waits for the pointer to move, forever where it already stands there.
    server.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
    wait_until(lambda: orca.logged(pressed) > handled, 3)
    server.run(["xdotool", "mouseup", "1"])


def type_and_listen(server, orca, cells, first, text, since):
    """Types text from cell number first on, a key at a time as a pupil who listens does: each
    once Orca has echoed the letter before and named the cell it moved the focus to (but
    after the board's last letter, which brings the dialog up)."""
    for offset, letter in enumerate(text):
        server.type(letter)
        since, _ = wait_said(orca, letter, since)
        following = first + offset + 1
        if following <= len(cells):
            since, _ = wait_said(orca, cells[following - 1].name, since)
    return since


def start(server, bus, orca, program, title_name, first_cell, title="crossword"):
    """The program's window and application once Orca has said the window's name and the
    first cell's, and the index of what Orca says next."""
    server.set_keyboard_layouts()
    window = start_and_check_window(program, server, screen=(1024, 768), title=title)
    app = bus.application(title)
    since, _ = wait_said(orca, title_name, 0)
    since, _ = wait_said(orca, first_cell, since)
    return window, app, since


def type_row(server, orca, cells, first, answer, row, since):
    """Types a row's answer from cell number first on, as type_and_listen does; the row's mark
    is said on the way, after the letter that solves the row."""
    start = since
    since = type_and_listen(server, orca, cells, first, answer, since)
    found, _ = wait_said(orca, mark_name(row), start)
    return max(since, found)


def end_with_the_close_button(server, orca, program, title_name, since):
    """Closes the completion dialog with the blank and the program with its close button,
    once Orca has the main window back. Not with a key: Qt holds each key until the screen
    reader has answered for it, and one still held when the program ends is never freed."""
    server.key("space")
    wait_said(orca, title_name, since)
    left, top, width, height = CLOSE_BUTTON
    click_as_a_hand_does(server, orca, *client_to_screen(left + width // 2, top + height // 2))
    expect("exit code after the close button", program.wait_exit(), 0)


def expect_each_mark_said_once(orca, rows, twice=()):
    expect("times each row's mark was said", {row: count_said(orca, mark_name(row))
                                               for row in rows},
           {row: 2 if row in twice else 1 for row in rows})


@case(timeout=240)
def orca_speaks_the_start_each_key_a_clicked_cell_the_marks_the_hint_and_the_end(crossword):
    with XServer("xvfb", 1024, 768) as server, ScreenReaderBus(server) as bus, \
            Orca(bus) as orca, Program(crossword, server) as program:
        _, app, since = start(server, bus, orca, program, TITLE_NAME, CELL_1)
        expect("the window's name said at the start, not the program's",
               [text for text in orca.said_since(0) if "crossword" in text], [])
        cells = cells_of(bus, app)

        # Each letter is echoed, then the cell it moves the focus to is named («буква 2»);
        # the last one solves row 1, whose mark is said once it shows.
        since = type_row(server, orca, cells, 1, ANSWERS[0], 1, since)

        # A click on the first cell of row 3 names it, as reaching it by a key does.
        clicked = since
        click_as_a_hand_does(server, orca, *centre(bus, cells[8]))
        since, _ = wait_said(orca, CELL_9, since)

        # The hint for row 3: its answer is said with the dialog's title.
        left, top, width, height = HINT_BUTTON
        click_as_a_hand_does(server, orca, *client_to_screen(left + width // 2,
                                                             top + height // 2))
        since, dialog = wait_said(orca, ANSWERS[2], since)
        expect("the hint said with its dialog", says(dialog, "Подсказка"), True)
        expect("what was said between the click on cell 9 and the hint's dialog, but the "
               "cell's name and the hint button's",
               [t for t in orca.said_since(clicked)[:since - clicked - 1]
                if not says(t, CELL_9) and not says(t, "подсказка")], [])
        server.key("Return")
        since, _ = wait_said(orca, TITLE_NAME, since)

        # The rest of the board from cell 6 on, row by row, each mark said as it shows.
        click_as_a_hand_does(server, orca, *centre(bus, cells[5]))
        since, _ = wait_said(orca, CELL_6, since)
        first = 6
        for row, answer in enumerate(ANSWERS[1:], 2):
            since = type_row(server, orca, cells, first, answer, row, since)
            first += len(answer)
        since, done = wait_said(orca, PRAISE_AFTER_HINT, since)
        expect("the congratulation said with its dialog", says(done, "Готово!"), True)
        expect("times the congratulation was said", count_said(orca, PRAISE_AFTER_HINT), 1)
        # Orca has said the last dialog: every earlier event has been handled.
        expect_each_mark_said_once(orca, range(1, 11))
        end_with_the_close_button(server, orca, program, TITLE_NAME, since)


@case(timeout=180)
def orca_praises_a_board_solved_alone_and_says_nothing_as_a_mark_goes(crossword_four_rows):
    with XServer("xvfb", 1024, 768) as server, ScreenReaderBus(server) as bus, \
            Orca(bus) as orca, Program(crossword_four_rows, server) as program:
        _, app, since = start(server, bus, orca, program, "Геометрия",
                                   "1 по горизонтали, 4 буквы:", title="crossword-four-rows")
        cells = cells_of(bus, app)
        since = type_row(server, orca, cells, 1, FOUR_ROWS[0], 1, since)

        # A wrong last letter takes row 1's mark away, unsaid: the echo and the next
        # cell's name come, and then nothing of the mark.
        click_as_a_hand_does(server, orca, *centre(bus, cells[3]))
        since, _ = wait_said(orca, "буква 4", since)
        gone = since
        since = type_and_listen(server, orca, cells, 4, "а", since)
        # The right letter again: the mark is back, and said again.
        x, y = centre(bus, cells[3])
        click_as_a_hand_does(server, orca, x + 1, y)
        since, _ = wait_said(orca, "буква 4", since)
        expect("said while row 1's mark went and the cell was clicked again",
               [t for t in orca.said_since(gone)[:since - gone]
                if says(t, mark_name(1))], [])
        since = type_row(server, orca, cells, 4, FOUR_ROWS[0][-1], 1, since)
        first = 5
        for row, answer in enumerate(FOUR_ROWS[1:], 2):
            since = type_row(server, orca, cells, first, answer, row, since)
            first += len(answer)
        since, done = wait_said(orca, "Отлично!", since)
        expect("the praise said with its dialog", says(done, "Готово!"), True)
        expect("times the praise was said", count_said(orca, "Отлично!"), 1)
        expect_each_mark_said_once(orca, range(1, 5), twice={1})
        end_with_the_close_button(server, orca, program, "Геометрия", since)


if __name__ == "__main__":
    sys.exit(main())
