"""program_life.py: the program's life on real X servers, start to exit, and its display switch."""

import os
import signal
import sys
import time

from board_look import BLACK, START, SWITCHED, TITLE, WHITE, start_and_check_window
from xharness import Program, XServer, case, expect, main, wait_until


def end_and_check_restore(program, server, how):
    code = program.wait_exit()
    expect(f"exit code after {how}", code, 0)
    expect(f"screen size after {how}", server.screen_size(), START)


@case
def switches_and_restores_on_close_request(crossword, sendclose):
    with XServer("xorg") as server:
        expect("screen size before start", server.screen_size(), START)
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")
        print(f"window mapped {program.mapped * 1000:.0f} ms after start")


@case(name=["SIGTERM", "SIGINT", "SIGHUP"])
def switches_and_restores_on_signal(crossword, name):
    number = getattr(signal, name)
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            start_and_check_window(program, server, SWITCHED)
            program.send_signal(number)
            end_and_check_restore(program, server, name)


@case
def refused_switch_keeps_the_screen_and_still_ends_cleanly(crossword, sendclose):
    with XServer("xvfb", *START) as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, START)
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")


@case
def refused_switch_shows_the_white_shape_beside_the_picture(crossword):
    with XServer("xvfb", *START) as server:
        with Program(crossword, server) as program:
            start_and_check_window(program, server, START)
            # The background keeps its 1012 x 756 at window 4, 4 (screen 6, 6); right of it and
            # below it the white shape shows, its black outline on the window's outermost
            # pixels: screen x 2 and 1277, y 2 and 1021.
            points = [
                ("left outline", (2, 600), BLACK),
                ("top outline right of the picture", (1100, 2), BLACK),
                ("right outline", (1277, 600), BLACK),
                ("bottom outline", (1100, 1021), BLACK),
                ("white inside the right outline", (1276, 600), WHITE),
                ("white right of the picture", (1200, 300), WHITE),
                ("white below the picture", (600, 900), WHITE),
            ]
            # The first paint may follow the mapping by a few milliseconds; the screen behind
            # the window is black, so an unpainted window shows no white.
            def pixels():
                picture = server.screenshot(os.path.join(server.tmp, "refused.png"))
                return [picture.pixel(*point) for _, point, _ in points]

            seen = wait_until(lambda seen: seen == [colour for _, _, colour in points], 3,
                              read=pixels, interval=0.1)
            for (name, point, colour), pixel in zip(points, seen):
                expect(f"pixel {point} ({name})", pixel, colour)
            program.send_signal(signal.SIGTERM)
            expect("exit code after SIGTERM", program.wait_exit(), 0)


@case
def a_screen_too_small_still_takes_the_window_and_esc(crossword):
    """At 1024 x 600, where the switch is refused, the window is cut to the screen: the buttons
    at top 695 lie outside it, and Esc still ends the program."""
    with XServer("xvfb", 1024, 600) as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, (1024, 600))
            program.focus(window)
            server.key("Escape")
            expect("exit code after Esc", program.wait_exit(), 0)
            expect("screen size after Esc", server.screen_size(), (1024, 600))


@case
def escape_ends_the_program_and_restores(crossword):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.focus(window)
            server.key("Escape")
            end_and_check_restore(program, server, "Esc")


@case
def someone_elses_switch_is_undone_to_the_start_size(crossword, sendclose):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            server.run(["xrandr", "-s", "800x600"])
            expect("screen size after another client's switch", server.screen_size(), (800, 600))
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")


@case(how=["close_request", "SIGTERM"])
def ends_and_restores_while_the_hint_dialog_is_up(crossword, how, sendclose):
    """A close request from outside ends the run also while the modal dialog blocks the window."""
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.focus(window)
            # The hint button, client 632..731 x 695..720, in the window at 2, 2.
            server.click(2 + 681, 2 + 707)
            program.find_window("Подсказка")
            if how == "close_request":
                program.request_close(window, sendclose)
            else:
                program.send_signal(getattr(signal, how))
            end_and_check_restore(program, server, f"{how} with the dialog up")


@case
def window_covers_a_primary_screen_away_from_the_corner(crossword, sendclose):
    """With another monitor left of or above the primary one, the primary screen does not
    start at 0, 0; the window covers that screen, not the desktop's corner."""
    with XServer("xorg") as server:
        # A second monitor, made primary, right of the first one.
        server.run(["xrandr", "--addmode", "DUMMY1", "1024x768"])
        server.run(["xrandr", "--fb", "2304x1024", "--output", "DUMMY1", "--mode", "1024x768",
                    "--pos", "1280x0", "--primary"])
        # A full query makes the dummy driver probe its outputs, as a desktop's own tools
        # do; until then the server's current configuration still shows the old layout.
        server.run(["xrandr"])
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            expected = (1282, 2, 1020, 764)
            expect("window geometry (x, y, width, height)",
                   program.wait_geometry(window, expected), expected)
            program.request_close(window, sendclose)
            expect("exit code after a close request", program.wait_exit(), 0)


@case(server_kind=["switching", "fixed", "offscreen"])
def backend(server_kind, displaysettings_test):
    # "switching" cases run on Xorg, "fixed" on Xvfb; "offscreen" runs Qt offscreen while the
    # Xorg server is in DISPLAY, which the library must leave untouched.
    kind = {"switching": "xorg", "fixed": "xvfb", "offscreen": "xorg"}[server_kind]
    with XServer(kind, *START) as server:
        started = time.monotonic()
        result = server.run([displaysettings_test, server_kind], check=False, timeout=30)
        elapsed = time.monotonic() - started
        sys.stdout.write(result.stdout + result.stderr)
        expect("displaysettings_test exit code", result.returncode, 0)
        expect("screen size after the backend test", server.screen_size(), START)
        print(f"backend cases took {elapsed * 1000:.0f} ms in all")


if __name__ == "__main__":
    sys.exit(main())
