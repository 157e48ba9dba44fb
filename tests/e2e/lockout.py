# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""lockout.py: states that would leave the pupil locked out or the board lost: windows destroyed
by another client, and Enter held down on the completion dialog."""

import re
import sys
import time

from board_look import ANSWERS, START, SWITCHED, TITLE, client_to_screen
from xharness import Program, XServer, case, expect, main, start_window_manager, wait_until

HINT = "Подсказка"
DONE = "Готово!"
HINT_BUTTON = client_to_screen(681, 707)


# What another client does to take a window off the screen: XDestroyWindow, as a tool that
# closes windows by force does it, or XUnmapWindow.
TAKE_OFF = {"destroyed": "windowclose", "unmapped": "windowunmap"}


def destroy_window(server, window, how="destroyed"):
    server.run(["xdotool", TAKE_OFF[how], str(window)])


def mapped_when(server, title, expected):
    """The mapped windows titled so, once they are the expected ones or after 3 s."""
    return wait_until(lambda seen: seen == expected, read=lambda: server.visible_windows(title))


def ends_and_restores(program, server, what):
    expect(f"exit code after {what}", program.wait_exit(), 0)
    expect(f"screen size after {what}", server.screen_size(), START)


@case(how=list(TAKE_OFF))
def a_dialog_taken_off_the_screen_gives_the_window_back(crossword, how):
    with XServer("xorg") as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        program.focus(window)
        server.click(*HINT_BUTTON)
        program.focus(program.find_window(HINT))
        destroy_window(server, program.find_window(HINT), how)
        # The main window takes input again: the hint button shows the dialog once more, in a
        # window of its own, and Enter closes it as before.
        program.focus(window)
        server.run(["xdotool", "click", "1"])
        dialog = program.find_window(HINT)
        program.focus(dialog)
        server.key("Return")
        expect("hint dialogs mapped after Enter", mapped_when(server, HINT, []), [])
        program.focus(window)
        expect("screen size while the program runs", server.screen_size(), SWITCHED)
        server.key("Escape")
        ends_and_restores(program, server, "Esc")


@case(state=["idle", "hint_dialog_up"])
def a_destroyed_main_window_ends_the_program(crossword, state):
    with XServer("xorg") as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        program.focus(window)
        if state == "hint_dialog_up":
            server.click(*HINT_BUTTON)
            program.focus(program.find_window(HINT))
        destroy_window(server, window)
        ends_and_restores(program, server, "the main window was destroyed")


def active_window(server):
    text = server.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"]).stdout
    match = re.search(r"window id # (0x[0-9a-f]+)", text)
    return int(match.group(1), 16) if match else 0


def minimise_under_openbox(server, window):
    start_window_manager(server)
    # The window manager frames the window anew; the request to minimise goes to it.
    mapped_when(server, TITLE, [window])
    server.run(["xdotool", "windowminimize", "--sync", str(window)])


@case(how=["unmapped", "minimised_under_openbox"])
def a_main_window_taken_off_the_screen_comes_back(crossword, how):
    """Nothing of the board may be left out of the pupil's reach: a main window that another
    client unmaps, or that the window manager minimises, shows again in front and takes the
    keys."""
    with XServer("xorg") as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        program.focus(window)
        if how == "unmapped":
            destroy_window(server, window, how)
        else:
            minimise_under_openbox(server, window)
        expect("the main window mapped again", mapped_when(server, TITLE, [window]), [window])
        program.focus(window)
        if how != "unmapped":
            # Until the window manager has taken the window for its active one, it may still
            # hold the keyboard for itself, and a key goes to it.
            expect("the window manager's active window",
                   wait_until(lambda: active_window(server) == window, 5), True)
        expect("screen size while the program runs", server.screen_size(), SWITCHED)
        server.key("Escape")
        ends_and_restores(program, server, "Esc")


@case
def a_main_window_kept_off_the_screen_ends_the_run(crossword):
    """A client that unmaps the main window again each time it shows, as a window manager
    that does not let it show: the run ends, and the display comes back."""
    with XServer("xorg") as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        program.focus(window)
        deadline = time.monotonic() + 8
        while program.process.poll() is None and time.monotonic() < deadline:
            server.run(["xdotool", "windowunmap", str(window)], check=False)
            time.sleep(0.05)
        ends_and_restores(program, server, "the main window was kept off the screen")


@case
def enter_held_on_the_completion_dialog_keeps_the_board(crossword):
    with XServer("xorg") as server, Program(crossword, server) as program:
        server.set_keyboard_layouts()
        window = program.find_window(TITLE)
        program.focus(window)
        server.type("".join(ANSWERS))
        dialog = program.find_window(DONE)
        program.focus(dialog)
        server.run(["xset", "r", "on"])
        expect("keyboard auto-repeat on", "auto repeat:  on" in server.run(["xset", "q"]).stdout,
               True)
        server.run(["xdotool", "keydown", "Return"])
        # The first press closes the dialog; the key then repeats, about 25 times a second. The
        # server sends the repeats on a clock of its own and marks none of them for the program
        # or the test, so the key is held for a time: about 35 repeats.
        time.sleep(1.5)
        program.handled(window)
        expect("completion dialog shown while Enter is held", server.visible_windows(DONE), [])
        server.run(["xdotool", "keyup", "Return"])
        # The release runs the check: a board that kept every letter shows the dialog again.
        expect("completion dialogs mapped after Enter came up",
               mapped_when(server, DONE, [dialog]), [dialog])
        program.focus(dialog)
        server.key("space")
        mapped_when(server, DONE, [])
        program.focus(window)
        server.key("Escape")
        ends_and_restores(program, server, "Esc")


if __name__ == "__main__":
    sys.exit(main())
