"""window_manager.py: the two windows under a real window manager, as on a pupil's desktop."""

import re
import subprocess
import sys

from board_look import TITLE, WINDOW, client_to_screen
from xharness import Program, XServer, case, expect, main, start_window_manager, wait_until

HINT_BUTTON = client_to_screen(681, 707)  # client 632..731 x 695..720


def net_wm_state(server, window):
    text = server.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout
    return set(re.findall(r"_NET_WM_STATE_\w+", text))


def is_above(server, window, expected, timeout=3.0):
    """Whether the window is kept above others, once it is as expected or the timeout passed:
    the window manager answers a change of state in its own time."""
    return wait_until(lambda above: above == expected, timeout,
                      read=lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(server, window))


def frame_extents(server, window):
    """(left, right, top, bottom) of the frame that the window manager drew around window."""
    def extents():
        text = server.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
        return re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", text)

    match = wait_until(extents, 3)
    if match:
        return tuple(int(v) for v in match.groups())
    raise AssertionError(f"the window manager set no frame extents on {window:#x}")


@case
def dialog_above_the_window_and_centred_with_its_frame(crossword):
    with XServer("xvfb", 1024, 768) as server:
        start_window_manager(server)
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            expect("main window geometry", program.wait_geometry(window, WINDOW), WINDOW)
            expect("main window's stay-on-top state", is_above(server, window, True), True)
            program.focus(window)

            server.click(*HINT_BUTTON)
            dialog = program.find_window("Подсказка")
            left, right, top, bottom = frame_extents(server, dialog)
            # Centred by its outer size, the frame included, once the frame is known.
            outer = (400 + left + right, 174 + top + bottom)
            frame_origin = ((1024 - outer[0]) // 2, (768 - outer[1]) // 2)
            expected = (frame_origin[0] + left, frame_origin[1] + top, 400, 174)
            expect("dialog client geometry", program.wait_geometry(dialog, expected), expected)
            expect("main window above others while the dialog is up",
                   is_above(server, window, False), False)
            program.focus(dialog)

            # Minimising the dialog would take the blocked main window with it and leave an
            # empty screen; both come back at once.
            server.run(["xdotool", "windowminimize", str(dialog)])
            if not program.wait_focus(dialog):
                raise AssertionError("the minimised dialog did not come back with the focus")
            shown = wait_until(lambda shown: shown == (True, True), 3,
                               read=lambda: (dialog in server.visible_windows("Подсказка"),
                                             window in server.visible_windows(TITLE)))
            expect("windows shown after the dialog was minimised", shown, (True, True))
            if not program.wait_focus(dialog):
                raise AssertionError("the dialog did not keep the focus after coming back")

            server.key("space")
            if not program.wait_focus(window):
                raise AssertionError("the focus did not come back to the main window")
            expect("main window's stay-on-top state after the dialog",
                   is_above(server, window, True), True)

            # Enter presses the hint button, which kept the focus: the dialog comes back where
            # it was.
            server.key("Return")
            dialog = program.find_window("Подсказка")
            expect("dialog geometry the second time", program.wait_geometry(dialog, expected),
                   expected)
            server.key("space")
            if not program.wait_focus(window):
                raise AssertionError("the focus did not come back to the main window")
            server.key("Escape")
            expect("exit code after Esc", program.wait_exit(), 0)


if __name__ == "__main__":
    sys.exit(main())
