"""window_manager.py: the two windows under a real window manager, as on a pupil's desktop."""

import re
import shutil
import sys
import time

import xharness
from xharness import Program, Unavailable, XServer, main

TITLE = "crossword"
HINT_BUTTON = (2 + 681, 2 + 707)  # client 632..731 x 695..720, window at 2, 2


def expect(what, seen, expected):
    if seen != expected:
        raise AssertionError(f"{what}: expected {expected}, got {seen}")


def net_wm_state(server, window):
    text = server.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout
    return set(re.findall(r"_NET_WM_STATE_\w+", text))


def is_above(server, window, expected, timeout=3.0):
    """Whether the window is kept above others, once it is as expected or the timeout passed:
    the window manager answers a change of state in its own time."""
    deadline = time.monotonic() + timeout
    while True:
        above = "_NET_WM_STATE_ABOVE" in net_wm_state(server, window)
        if above == expected or time.monotonic() > deadline:
            return above
        time.sleep(0.05)


def frame_extents(server, window):
    """(left, right, top, bottom) of the frame that the window manager drew around window."""
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        text = server.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", text)
        if match:
            return tuple(int(v) for v in match.groups())
        time.sleep(0.05)
    raise AssertionError(f"the window manager set no frame extents on {window:#x}")


def start_window_manager(server):
    if shutil.which("openbox") is None:
        raise Unavailable("openbox is not installed")
    manager = xharness._spawn(["openbox"], env=server.env(), stdin=xharness.subprocess.DEVNULL,
                              stdout=xharness.subprocess.DEVNULL,
                              stderr=xharness.subprocess.DEVNULL)
    # The manager owns the screen once it has set its check window on the root.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        root = server.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
        if "window id" in root:
            return manager
        if manager.poll() is not None:
            raise Unavailable("openbox ended before it managed the screen")
        time.sleep(0.05)
    raise Unavailable("openbox did not manage the screen within 10 s")


def dialog_above_the_window_and_centred_with_its_frame(crossword):
    with XServer("xvfb", 1024, 768) as server:
        start_window_manager(server)
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            expect("main window geometry", program.wait_geometry(window, (2, 2, 1020, 764)),
                   (2, 2, 1020, 764))
            expect("main window's stay-on-top state", is_above(server, window, True), True)
            if not program.wait_focus(window):
                raise AssertionError("the main window never took the keyboard focus")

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
            if not program.wait_focus(dialog):
                raise AssertionError("the dialog never took the keyboard focus")

            # Minimising the dialog would take the blocked main window with it and leave an
            # empty screen; both come back at once.
            server.run(["xdotool", "windowminimize", str(dialog)])
            if not program.wait_focus(dialog):
                raise AssertionError("the minimised dialog did not come back with the focus")
            deadline = time.monotonic() + 3
            while True:
                shown = (dialog in server.visible_windows("Подсказка"),
                         window in server.visible_windows(TITLE))
                if shown == (True, True) or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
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


CASES = {
    "dialog_above_the_window_and_centred_with_its_frame":
        dialog_above_the_window_and_centred_with_its_frame,
}

if __name__ == "__main__":
    sys.exit(main(CASES))
