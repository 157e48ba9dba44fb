# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""desktop_view.py: the running program as the desktop sees it: its window's class against the
menu entry, and its windows as a screen reader reads them over AT-SPI.

The screen reader's cases start a private home, a private D-Bus session bus and the
accessibility bus on it, and announce a screen reader there, as one does when it starts
(screenreader.py); the program then registers with the registry on its own. This script is
their AT-SPI client (pyatspi, for the system's python3)."""

import configparser
import glob
import os
import re
import sys

from board_look import ANSWERS, HINT_BUTTON, TITLE, client_to_screen, start_and_check_window
from screenreader import ScreenReaderBus, children
from xharness import Program, Weston, XServer, case, expect, main, wait_until

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

# The first cell of a row says the row, its length and its clue; the others their place.
CELL_NAMES = {
    1: "1 по горизонтали, 5 букв: Единица масс, равная 1000 кг.",
    2: "буква 2",
    5: "буква 5",
    6: "2 по горизонтали, 3 буквы: Прямоугольный параллелепипед, у которого все ребра равны.",
    9: "3 по горизонтали, 8 букв: Сумма длин всех сторон многоугольника.",
    16: "буква 8",
    70: "10 по горизонтали, 10 букв: Дробь, у которой числитель меньше знаменателя",
}
CELL_COUNT = sum(len(answer) for answer in ANSWERS)


def menu_entry():
    paths = glob.glob(os.path.join(DATA, "*.desktop"))
    expect("desktop entries in data/", len(paths), 1)
    entry = configparser.RawConfigParser()
    entry.optionxform = str
    entry.read(paths[0], encoding="utf-8")
    return entry["Desktop Entry"]


@case
def the_window_class_is_the_menu_entrys(crossword):
    """A task bar groups the running window with its menu entry by the window's class."""
    with XServer("xvfb", 1024, 768) as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        wm_class = server.run(["xprop", "-id", str(window), "WM_CLASS"]).stdout
        classes = re.findall(r'"([^"]*)"', wm_class)
        expect("the window's WM_CLASS (instance, class)", len(classes), 2)
        expect("StartupWMClass of the menu entry against the window's class",
               menu_entry()["StartupWMClass"], classes[1])


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def start(server, program, bus):
    """The main window, once shown, and the program's application on the registry."""
    server.set_keyboard_layouts()
    window = start_and_check_window(program, server, screen=(1024, 768))
    return window, bus.application("crossword")


@case
def a_screen_reader_reads_the_cells_the_clues_and_the_buttons(crossword):
    with XServer("xvfb", 1024, 768) as server, ScreenReaderBus(server) as bus, \
            Program(crossword, server) as program:
        _, app = start(server, program, bus)
        pyatspi = bus.pyatspi
        frame = bus.window(app, pyatspi.ROLE_FRAME)
        expect("the main window's name, the crossword's title", frame.name,
               'Кроссворд "Тамбирелла"')
        cells = bus.of_role(frame, pyatspi.ROLE_TEXT)
        expect("edit boxes, one per letter", len(cells), CELL_COUNT)
        for number, name in CELL_NAMES.items():
            expect(f"name of cell {number}", cells[number - 1].name, name)
        expect("text of cell 1 before typing", text_of(cells[0]), "")

        buttons = [button.name for button in bus.of_role(frame, pyatspi.ROLE_PUSH_BUTTON)]
        expect("the buttons by their captions", buttons, ["подсказка", "закрыть"])

        labels = [label.name for label in bus.of_role(frame, pyatspi.ROLE_LABEL)]
        for text in ['Кроссворд "  Тамбирелла"', "по горизонтали",
                     "3. Сумма длин всех сторон многоугольника.",
                     "10. Дробь, у которой числитель меньше знаменателя"]:
            expect(f"{text!r} among the texts read", text in labels, True)
        expect("the labels' texts read through their text", [
            text_of(label) for label in bus.of_role(frame, pyatspi.ROLE_LABEL)], labels)
        # The row numbers stand beside the rows; the first cell already says them.
        expect("row numbers read on their own", [t for t in labels if re.fullmatch(
            r"\d+\.", t)], [])
        marks = bus.of_role(frame, pyatspi.ROLE_NOTIFICATION)
        expect("marks on the screen reader's view", len(marks), 10)
        expect("marks shown before typing", [m.name for m in marks if bus.showing(m)], [])


@case
def typed_letters_and_a_solved_row_are_read_then_the_hint_dialog(crossword):
    with XServer("xvfb", 1024, 768) as server, ScreenReaderBus(server) as bus, \
            Program(crossword, server) as program:
        window, app = start(server, program, bus)
        pyatspi = bus.pyatspi
        program.focus(window)
        frame = bus.window(app, pyatspi.ROLE_FRAME)
        cells = bus.of_role(frame, pyatspi.ROLE_TEXT)
        marks = bus.of_role(frame, pyatspi.ROLE_NOTIFICATION)

        server.type(ANSWERS[0][:2])
        expect("text of cells 1 and 2 after typing two letters",
               wait_until(lambda seen: seen == ["т", "о", ""], read=lambda: [
                   text_of(cells[0]), text_of(cells[1]), text_of(cells[2])]),
               ["т", "о", ""])
        expect("marks shown before the row is solved",
               [m.name for m in marks if bus.showing(m)], [])

        server.type(ANSWERS[0][2:])

        def shown_marks():
            return [m.name for m in marks if bus.showing(m)]

        expect("marks shown once row 1 is solved",
               wait_until(lambda seen: seen == ["строка 1 решена"], read=shown_marks),
               ["строка 1 решена"])
        expect("name of cell 1 while it holds a letter", cells[0].name, CELL_NAMES[1])

        left, top, width, height = HINT_BUTTON
        server.click(*client_to_screen(left + width // 2, top + height // 2))
        dialog = bus.window(app, pyatspi.ROLE_DIALOG)
        expect("the dialog's title", dialog.name, "Подсказка")
        expect("the dialog's description, its message", dialog.description, ANSWERS[0])
        expect("the dialog's text", [text_of(label) for label in
                                     bus.of_role(dialog, pyatspi.ROLE_PARAGRAPH)], [ANSWERS[0]])
        expect("the dialog's button", [b.name for b in
                                       bus.of_role(dialog, pyatspi.ROLE_PUSH_BUTTON)], ["ОК"])
        server.key("Return")
        expect("the dialog is read as closed",
               wait_until(lambda: not bus.showing(dialog)), True)
        # The accessible objects go with their windows: the run ends cleanly, with a client
        # still connected.
        program.end_with_escape(window)


@case(how=["xvfb", "xwayland"])
def a_screen_reader_reads_an_ampersand_of_the_puzzle_as_written(crossword_four_rows, how):
    """The clue «4. Вытянутая фигура без углов & изломов.» of the tests' own crossword, on X11
    and on Xwayland: the label layer takes no ampersand for a shortcut's mark."""
    server = XServer("xvfb", 1024, 768) if how == "xvfb" else Weston()
    with server, ScreenReaderBus(server) as bus, Program(crossword_four_rows, server) as program:
        program.find_window("crossword-four-rows")
        app = bus.application("crossword-four-rows")
        clue = "4. Вытянутая фигура без углов & изломов."

        def labels():
            # On Xwayland the board stands in a frame of its own: the labels are searched for
            # wherever they are in the application's tree.
            found, todo = [], children(app)
            while todo:
                accessible = todo.pop()
                if accessible is None:
                    continue
                if accessible.getRole() == bus.pyatspi.ROLE_LABEL:
                    found.append(accessible.name)
                todo += children(accessible)
            return found

        seen = wait_until(lambda names: clue in names, 5, read=labels)
        expect("the clue with an ampersand among the texts read", clue in seen, True)


if __name__ == "__main__":
    sys.exit(main())
