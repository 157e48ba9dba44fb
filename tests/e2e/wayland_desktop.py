# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""wayland_desktop.py: the program on a Wayland desktop, under a headless weston with Xwayland,
and where no X server can be reached at all."""

import os
import re
import subprocess
import sys

from board_look import (ANSWERS, BLACK, CLOSE_BUTTON, HIGHLIGHT, KEY, PICTURE_ORIGIN, ROW_TOPS,
                        TITLE, WHITE, Look, mark_box)
from xharness import Program, Weston, XServer, case, expect, main, spawn, wait_until

OUTPUT = (1920, 1080)
# The 1024 x 768 screen scaled up as far as it fits the output, keeping 4:3, and centred:
# 1440 x 1080 at 240, 0.
SCALE = OUTPUT[1] / 768
BOARD_LEFT = (OUTPUT[0] - 1024 * SCALE) / 2
BOARD = (BOARD_LEFT, 0, 1024 * SCALE, OUTPUT[1])
# The message dialog's client size at 1024 x 768.
DIALOG_SIZE = (400, 174)
NO_X_DISPLAY = "needs an X11 display (Xorg or Xwayland)"


def on_output(x, y):
    """The output pixel that shows the middle of the 1024 x 768 screen's pixel x, y."""
    return int(BOARD_LEFT + (x + 0.5) * SCALE), int((y + 0.5) * SCALE)


def from_output(x, y):
    """The 1024 x 768 screen's pixel that the output pixel x, y shows."""
    return int((x - BOARD_LEFT) / SCALE), int(y / SCALE)


def screen_of_client(x, y):
    # The main window stands at 2, 2 of the 1024 x 768 screen, as on a switched display.
    return x + 2, y + 2


def pixel(picture, x, y):
    """The colour shown for the 1024 x 768 screen's pixel x, y."""
    return picture.pixel(*on_output(x, y))


def near(seen, expected, tolerance=12):
    return max(abs(a - b) for a, b in zip(seen, expected)) <= tolerance


def far_from_background(look, picture, client_box, tolerance=40):
    """How many output pixels inside the scaled client box are far from the background picture
    at the screen pixel they show."""
    left, top, width, height = client_box
    x0, y0 = on_output(*screen_of_client(left, top))
    x1, y1 = on_output(*screen_of_client(left + width - 1, top + height - 1))
    far = 0
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            sx, sy = from_output(x, y)
            expected = look.background_at(sx - 2, sy - 2)
            if not near(picture.pixel(x, y), expected, tolerance):
                far += 1
    return far


def painted(picture):
    return pixel(picture, *screen_of_client(462, 162)) == HIGHLIGHT


def start(program, server):
    """Waits for the main window and its first paint: the window covers the whole output."""
    window = program.find_window(TITLE)
    expect("the main window's geometry (x, y, width, height)",
           program.wait_geometry(window, (0, 0, *OUTPUT)), (0, 0, *OUTPUT))
    path = os.path.join(server.tmp, "board.png")
    picture = wait_until(painted, 5.0, read=lambda: server.screenshot(path))
    expect("output size of the screenshot", (picture.width, picture.height), OUTPUT)
    return window, picture


def board_checks(picture, look):
    """(what, seen, expected) for the fresh board on the output."""
    checks = []
    # Black beyond the board, on both sides.
    for x, y in ((0, 0), (120, 540), (int(BOARD_LEFT) - 4, 1079), (1919, 0),
                 (int(BOARD_LEFT + BOARD[2]) + 4, 540)):
        checks.append((f"output pixel {x}, {y}, beyond the board", picture.pixel(x, y), BLACK))
    # The window's white frame inside its black outline, at its four corners and sides:
    # screen pixels 4 and 1019 across, 4 and 763 down.
    for x, y in ((4, 4), (1019, 4), (4, 763), (1019, 763), (512, 4), (512, 763), (4, 384),
                 (1019, 384)):
        checks.append((f"the window's frame at screen {x}, {y} (output {on_output(x, y)})",
                       pixel(picture, x, y), WHITE))
    # The background picture's four corners, in its plain margin.
    origin = 2 + PICTURE_ORIGIN
    for px, py in ((6, 6), (1005, 6), (6, 749), (1005, 749)):
        x, y = px + origin, py + origin
        seen, expected = pixel(picture, x, y), look.background.pixel(px, py)
        checks.append((f"the picture's corner at screen {x}, {y} (output {on_output(x, y)}) "
                       f"is {expected} within 12, seen {seen}", near(seen, expected), True))
    checks.append(("cell 1's highlight (client 462, 162)",
                   pixel(picture, *screen_of_client(462, 162)), HIGHLIGHT))
    for row, top in enumerate(ROW_TOPS, 1):
        checks.append((f"key cell of row {row} (client 486, {top + 20})",
                       pixel(picture, *screen_of_client(486, top + 20)), KEY))
    return checks


def expect_all(checks):
    wrong = [f"{what}: expected {expected}, got {seen}"
             for what, seen, expected in checks if seen != expected]
    if wrong:
        raise AssertionError("\n  " + "\n  ".join(wrong))


def expect_output_unchanged(server):
    expect("the output's size after the end, as X clients see it", server.screen_size(), OUTPUT)
    shot = server.screenshot(os.path.join(server.tmp, "after.png"))
    expect("the output's size after the end, as the compositor shows it",
           (shot.width, shot.height), OUTPUT)


@case
def the_board_fills_the_output_at_4_by_3(crossword, sendclose):
    look = Look()
    with Weston(*OUTPUT) as server, Program(crossword, server) as program:
        window, picture = start(program, server)
        expect_all(board_checks(picture, look))
        # The window manager's close of the window that covers the output ends the run.
        program.request_close(window, sendclose)
        expect("exit code after a close request", program.wait_exit(), 0)
        expect_output_unchanged(server)
        expect("what the program said", open(program.output).read(), "")


@case
def typing_a_row_shows_its_mark_and_esc_ends(crossword):
    look = Look()
    with Weston(*OUTPUT) as server, Program(crossword, server) as program:
        server.set_keyboard_layouts()
        _, fresh = start(program, server)
        expect("pixels of row 1's mark box far from the background before typing",
               far_from_background(look, fresh, mark_box(1)), 0)
        server.type(ANSWERS[0])
        path = os.path.join(server.tmp, "typed.png")
        typed = wait_until(lambda p: far_from_background(look, p, mark_box(1)) > 100, 5.0,
                           read=lambda: server.screenshot(path))
        expect("row 1's mark shows (over 100 pixels far from the background)",
               far_from_background(look, typed, mark_box(1)) > 100, True)
        expect("pixels of row 2's mark box far from the background",
               far_from_background(look, typed, mark_box(2)), 0)
        server.key("Escape")
        expect("exit code after Esc", program.wait_exit(), 0)
        expect_output_unchanged(server)


def pointer(server):
    """Where the program's X server has the pointer now."""
    text = server.run(["xdotool", "getmouselocation"]).stdout
    match = re.search(r"x:(-?\d+) y:(-?\d+)", text)
    return (int(match.group(1)), int(match.group(2))) if match else None


def click_through(host, server, x, y):
    """Moves the host's pointer to x, y of the nested output, waits until the compositor has
    passed the move on to Xwayland (a button pressed before that lands where the pointer was),
    then clicks. Weston takes the pointer's place from the host only as it enters its window,
    and moves it by the differences after that, so the pointer enters from outside first."""
    host.run(["xdotool", "mousemove", "--sync", str(OUTPUT[0] + 20), str(OUTPUT[1] + 20)])
    host.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
    seen = wait_until(lambda at: at == (x, y), 5.0, read=lambda: pointer(server))
    expect("the pointer as Xwayland has it", seen, (x, y))
    host.run(["xdotool", "click", "1"])


@case
def clicks_land_where_they_look(crossword):
    # Weston nested in an Xvfb has a pointer: its output is a window at the host's 0, 0, so
    # a click on the host's screen reaches the program at the same place of the output. The
    # host is larger, for the pointer to enter from outside.
    with XServer("xvfb", OUTPUT[0] + 40, OUTPUT[1] + 40) as host, Weston(*OUTPUT, host=host) as server, \
            Program(crossword, server) as program:
        start(program, server)
        cell_1, cell_3 = screen_of_client(462, 162), screen_of_client(513, 169)
        click_through(host, server, *on_output(*screen_of_client(518, 164)))
        path = os.path.join(server.tmp, "clicked.png")
        clicked = wait_until(lambda p: pixel(p, *cell_3) == HIGHLIGHT, 5.0,
                             read=lambda: server.screenshot(path))
        expect("cell 3 after a click on it", pixel(clicked, *cell_3), HIGHLIGHT)
        expect("cell 1 after the click on cell 3", pixel(clicked, *cell_1), WHITE)
        left, top, width, height = CLOSE_BUTTON
        click_through(host, server, *on_output(*screen_of_client(left + width // 2,
                                                                 top + height // 2)))
        expect("exit code after the close button", program.wait_exit(), 0)
        expect_output_unchanged(server)


# The dialog's frame, drawn by the program inside its own window: a border of 1 pixel in dark
# grey round the client area and a caption bar of 18 pixels.
FRAME_GREY = (64, 64, 64)
DIALOG_OUTER = (DIALOG_SIZE[0] + 2, DIALOG_SIZE[1] + 2 + 18)


def frame_box(picture):
    """The dialog's frame as the output shows it, (left, top, right, bottom) in output pixels,
    right and bottom excluded: the outermost rows and columns that hold a line of the frame's
    grey at least four fifths of the frame's length; None where no row and column do."""
    width, height = picture.width, picture.height
    grey = bytes(FRAME_GREY)
    rows, columns = [0] * height, [0] * width
    for y in range(height):
        line = picture.rgb[3 * y * width:3 * (y + 1) * width]
        at = line.find(grey)
        while at >= 0:
            if at % 3 == 0:
                rows[y] += 1
                columns[at // 3] += 1
            at = line.find(grey, at + 1)
    long_rows = [y for y, n in enumerate(rows) if n >= 0.8 * DIALOG_OUTER[0] * SCALE]
    long_columns = [x for x, n in enumerate(columns) if n >= 0.8 * DIALOG_OUTER[1] * SCALE]
    if not long_rows or not long_columns:
        return None
    return long_columns[0], long_rows[0], long_columns[-1] + 1, long_rows[-1] + 1


def open_hint_dialog(server, fresh):
    """From cell 1 back over the close button to the hint button, which the blank presses; the
    dialog's frame on the output once it shows."""
    expect("a dialog's frame on the output before the hint", frame_box(fresh), None)
    server.key("shift+Tab", "shift+Tab", "space")
    path = os.path.join(server.tmp, "dialog.png")
    shown = wait_until(lambda p: frame_box(p) is not None, 10.0,
                       read=lambda: server.screenshot(path))
    box = frame_box(shown)
    if box is None:
        raise AssertionError(f"no dialog's frame showed on the output (last seen: {path})")
    return box, shown


# OK in the dialog's client area; on the 1024 x 768 screen the client stands at 312, 306.
DIALOG_OK = (152, 136, 75, 25)


def ok_pressed(picture, before):
    """Whether OK shows pressed: most of its pixels darker than before, when it was not."""
    left, top, width, height = DIALOG_OK
    points = [(312 + left + x, 306 + top + y) for y in range(height) for x in range(width)]
    darker = sum(1 for x, y in points
                 if sum(pixel(before, x, y)) - sum(pixel(picture, x, y)) > 36)
    return darker > len(points) // 2


def wait_dialog_closed(server):
    path = os.path.join(server.tmp, "closed.png")
    closed = wait_until(lambda p: frame_box(p) is None, 10.0, read=lambda: server.screenshot(path))
    expect("the dialog's frame after it closed", frame_box(closed), None)


@case
def the_hint_dialog_stands_centred_on_the_board(crossword):
    with Weston(*OUTPUT) as server, Program(crossword, server) as program:
        _, fresh = start(program, server)
        box, shown = open_hint_dialog(server, fresh)
        left, top, right, bottom = box
        size = (right - left, bottom - top)
        scaled = tuple(side * SCALE for side in DIALOG_OUTER)
        expect(f"the dialog's frame {size} is {scaled} within 2 output pixels",
               all(abs(a - b) <= 2 for a, b in zip(size, scaled)), True)
        # Centred on the 1024 x 768 screen, the frame included: at 311, 287 of it.
        centre = ((left + right) / 2, (top + bottom) / 2)
        expected = (BOARD_LEFT + (311 + DIALOG_OUTER[0] / 2) * SCALE,
                    (287 + DIALOG_OUTER[1] / 2) * SCALE)
        expect(f"the dialog's centre {centre} within 2 output pixels of {expected}",
               all(abs(a - b) <= 2 for a, b in zip(centre, expected)), True)
        # The client area is white round the text, the button and the picture; the board
        # beside the frame is as it was.
        client = (312, 306)
        for x, y in ((4, 60), (120, 100), (230, 170), (395, 168)):
            expect(f"the dialog's client {x}, {y}", pixel(shown, client[0] + x, client[1] + y),
                   WHITE)
        beside = on_output(305, 300)
        expect("the board just left of the frame", shown.pixel(*beside), fresh.pixel(*beside))
        # Esc leaves it open: the frame stays, the program runs on. The output shows what the
        # program draws in the order it draws it, and the program draws OK pressed by the
        # blank only once it has handled the Esc before it: a dialog that Esc closed never
        # shows that.
        server.key("Escape")
        server.run(["xdotool", "keydown", "space"])
        path = os.path.join(server.tmp, "after-escape.png")
        after = wait_until(lambda p: frame_box(p) == box and ok_pressed(p, shown), 10.0,
                           read=lambda: server.screenshot(path))
        expect("the dialog's frame after Esc", frame_box(after), box)
        expect("OK pressed by the blank after Esc", ok_pressed(after, shown), True)
        expect("the program after Esc in the dialog", program.process.poll(), None)
        # The blank's release clicks OK.
        server.run(["xdotool", "keyup", "space"])
        wait_dialog_closed(server)
        expect("the program after the blank closed the dialog", program.process.poll(), None)
        server.key("Escape")
        expect("exit code after Esc on the board", program.wait_exit(), 0)
        expect_output_unchanged(server)


@case
def typing_after_the_hint_dialog_closes_reaches_the_board(crossword):
    # The compositor hands no window the keyboard, so once the dialog is gone the board takes
    # keys only if the program gives its own window the keyboard back.
    look = Look()
    with Weston(*OUTPUT) as server, Program(crossword, server) as program:
        server.set_keyboard_layouts()
        _, fresh = start(program, server)
        open_hint_dialog(server, fresh)
        server.key("Return")
        wait_dialog_closed(server)
        # The hint button kept the focus: past the close button to cell 1, and row 1 typed.
        server.key("Tab", "Tab")
        server.type(ANSWERS[0])
        path = os.path.join(server.tmp, "typed.png")
        typed = wait_until(lambda p: far_from_background(look, p, mark_box(1)) > 100, 5.0,
                           read=lambda: server.screenshot(path))
        expect("row 1's mark shows after the dialog closed (over 100 pixels far from the "
               "background)", far_from_background(look, typed, mark_box(1)) > 100, True)
        server.key("Escape")
        expect("exit code after Esc", program.wait_exit(), 0)
        expect_output_unchanged(server)


@case
def a_small_output_keeps_the_screen_size_and_says_why(crossword):
    with Weston(800, 600) as server, Program(crossword, server) as program:
        window = program.find_window(TITLE)
        expect("the main window's size, the output's less 4 each way",
               server.geometry("-id", str(window))[2:], (796, 596))
        server.key("Escape")
        expect("exit code after Esc", program.wait_exit(), 0)
        said = open(program.output).read().splitlines()
        expect("lines on standard error", len(said), 1)
        expect(f'the line says why: "{said[0]}"',
               "800 x 600 is smaller than 1024 x 768" in said[0], True)


# The platforms that a Wayland session may name for Qt, by the names of the cases.
QT_PLATFORMS = {"wayland": "wayland", "wayland_then_xcb": "wayland;xcb",
                "wayland-egl": "wayland-egl", "xcb_then_wayland": "xcb;wayland"}


@case(platform=list(QT_PLATFORMS))
def runs_on_xwayland_whatever_platform_the_session_names(crossword, platform):
    with Weston(*OUTPUT) as server, \
            Program(crossword, server, env={"QT_QPA_PLATFORM": QT_PLATFORMS[platform]}) as program:
        start(program, server)
        server.key("Escape")
        expect("exit code after Esc", program.wait_exit(), 0)
        expect_output_unchanged(server)


@case(server=["wayland_only", "wayland_only_named_for_qt", "none"])
def without_an_x_server_one_line_and_exit_1(crossword, server):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    compositor = Weston(xwayland=False) if server.startswith("wayland_only") else None
    try:
        if compositor:
            compositor.start()
            env = compositor.env()
            expect("DISPLAY in the program's environment", env.get("DISPLAY"), None)
            if server == "wayland_only_named_for_qt":
                env["QT_QPA_PLATFORM"] = "wayland"
        process = spawn([crossword], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT, text=True)
        try:
            said, _ = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            raise AssertionError("the program did not end within 10 s")
        expect("exit code", process.returncode, 1)
        lines = said.splitlines()
        expect(f"lines of output {lines}", len(lines), 1)
        expect(f'the line names what is missing: "{lines[0]}"', NO_X_DISPLAY in lines[0], True)
    finally:
        if compositor:
            compositor.stop()


if __name__ == "__main__":
    sys.exit(main())
