# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""window_manager.py: the two windows under real window managers and their panels, as on a
pupil's desktop: the board over every panel and every other window, the dialog in front of it."""

import os
import re
import shutil
import signal
import subprocess
import sys

from board_look import (RESOURCES, START, SWITCHED, TITLE, WINDOW, BLACK, WHITE, Look, Screen,
                        client_to_screen)
from xharness import (Picture, Program, Unavailable, XServer, case, expect, main, spawn,
                      wait_until)

HINT = "Подсказка"
HINT_BUTTON = client_to_screen(681, 707)  # client 632..731 x 695..720
DIALOG_CLIENT = (400, 174)
# The dialog's picture, at 240, 8 of its client area.
DIALOG_PICTURE = (240, 8, 150, 150)
# Where the board stands inside a window of the screen's size, the dialog stands in it too,
# in the frame that the program draws: a border of 1 pixel and a caption bar of 18.
DRAWN_FRAME = (1, 1, 19, 1)

# The desktops: the window manager, as each starts on a display of its own, and the panel that
# comes with it. Each row names the Debian packages that hold them.
DESKTOPS = {
    "openbox": (["openbox"], None, "openbox"),
    "xfwm4": (["xfwm4", "--replace"], ["xfce4-panel"], "xfwm4 xfce4-panel"),
    "mutter": (["mutter", "--x11", "--replace"], None, "mutter"),
    "kwin": (["kwin_x11", "--replace"], None, "kwin-x11 kwin-style-breeze"),
    "marco": (["marco", "--replace"], ["mate-panel"], "marco mate-panel"),
}

# Parts of the board where the background picture alone shows (client coordinates): the strips
# along its four edges, where the panels stand, and a part that the other window lies under.
BACKGROUND_ONLY = {
    "top edge": (4, 4, 1012, 50),
    "bottom edge": (4, 724, 1012, 36),
    "left edge": (4, 54, 60, 670),
    "right edge": (970, 54, 46, 670),
    "left of the grid": (70, 140, 120, 330),
}
OTHER_WINDOW = "other window"
OTHER_GEOMETRY = "600x400+100+100"
# The other window's own colour, which nothing on the board has.
OTHER_COLOUR = (255, 0, 0)
# A compositing manager (mutter, kwin) on a busy machine with no graphics card shows a change
# a few seconds late.
SHOWN_WITHIN = 15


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


def descendants(pid):
    """The processes that pid started and those that they started, by their PIDs, now."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    # The parent follows the name, which is in parentheses and may hold blanks.
                    parents[int(entry)] = int(f.read().rpartition(")")[2].split()[1])
            except (OSError, ValueError, IndexError):
                pass
    found, frontier = [], [pid]
    while frontier:
        children = [child for child, parent in parents.items() if parent in frontier]
        found += children
        frontier = children
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0] != "Z"
    except OSError:
        return False


def root_cardinals(server, name):
    text = server.run(["xprop", "-root", name], check=False).stdout
    return [int(v) for v in re.findall(r"\d+", text.partition("=")[2])]


class Desktop:
    """A window manager on the server, with its panel where the desktop has one, each with a
    home folder and a session bus of their own, as a desktop session gives them; None for no
    window manager at all."""

    def __init__(self, server, name):
        self.server = server
        self.name = name
        self.env = {}
        self.started = []

    def __enter__(self):
        if self.name == "none":
            return self
        manager, panel, packages = DESKTOPS[self.name]
        for tool in [manager[0], *(panel or []), "dbus-daemon", "xmessage"]:
            if shutil.which(tool) is None:
                raise Unavailable(f"{tool} is not installed (packages {packages} dbus x11-utils)")
        home = os.path.join(self.server.tmp, "home")
        runtime = os.path.join(self.server.tmp, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        bus = os.path.join(runtime, "bus")
        self.env = {
            "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_RUNTIME_DIR": runtime, "DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}",
            # The panel of a first session takes its default layout without asking.
            "XFCE_PANEL_MIGRATE_DEFAULT": "1",
        }
        # Services that the bus starts (the manager's key bindings, the settings) run on the
        # server too.
        self.started.append(spawn(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--nosyslog",
             f"--address=unix:path={bus}"], env=self.server.env(**self.env),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not wait_until(lambda: os.path.exists(bus), 5):
            raise AssertionError("the session bus did not start")
        # A session starts its accessibility bus at login; started by the program's first
        # showing instead, it held the first paint back for seconds on a busy machine.
        subprocess.run(["dbus-send", f"--bus=unix:path={bus}", "--print-reply",
                        "--reply-timeout=20000", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.a11y.Bus.GetAddress"], env=self.server.env(**self.env),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        log = open(os.path.join(self.server.tmp, "desktop.log"), "w")
        process = spawn(manager, env=self.server.env(**self.env), stdin=subprocess.DEVNULL,
                        stdout=log, stderr=subprocess.STDOUT)
        self.started.append(process)

        # The manager owns the screen once it has set its check window on the root.
        def managing():
            root = self.server.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                   check=False).stdout
            if process.poll() is not None:
                raise Unavailable(f"{manager[0]} ended ({process.returncode}) before it managed "
                                  f"the screen")
            return "window id" in root

        if not wait_until(managing, 15):
            raise Unavailable(f"{manager[0]} did not manage the screen within 15 s")
        if panel:
            self.started.append(spawn(panel, env=self.server.env(**self.env),
                                      stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT))
            # The panel is up once the window manager keeps its strip out of the work area.
            if not wait_until(lambda: root_cardinals(self.server, "_NET_WORKAREA")[1:2] > [0],
                              15):
                raise Unavailable(f"{panel[0]} did not reserve its strip within 15 s")
        return self

    def __exit__(self, kind, *exc):
        # What the window manager and the panel said, for a case that failed.
        log = os.path.join(self.server.tmp, "desktop.log")
        if kind is not None and os.path.exists(log):
            kept = os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                f"crossword-{' '.join(sys.argv[1:2])}-desktop.log")
            shutil.copyfile(log, kept)
            print(f"the desktop's log: {kept}")
        self.stop()
        return False

    def stop(self):
        """Stops what the desktop started, the services that its bus started among them,
        while the server still runs: once it has ended, another case's server may take its
        display, and a process left with that display in its environment would seem that
        case's."""
        started = []
        for process in reversed(self.started):
            started += descendants(process.pid)
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        # The bus's services end as it ends; those that do not within 5 s are ended here.
        if not wait_until(lambda: not any(map(alive, started)), 5):
            for pid in filter(alive, started):
                os.kill(pid, signal.SIGTERM)

    def open_other_window(self):
        """A window of another program, red, where the board will lie over it."""
        # Openbox just started on a loaded machine now and then leaves a window that asked to
        # be mapped unmapped for good, neither framed nor shown (4 of 64 starts with every core
        # busy). One that was not mapped is closed and another opened in its place.
        for attempt in range(3):
            log = open(os.path.join(self.server.tmp, f"other-{attempt}.log"), "w")
            other = spawn(
                ["xmessage", "-title", OTHER_WINDOW, "-bg", "red", "-geometry",
                 OTHER_GEOMETRY, "another program"], env=self.server.env(**self.env),
                stdout=log, stderr=subprocess.STDOUT)
            self.started.append(other)
            found = wait_until(lambda: self.server.visible_windows(OTHER_WINDOW), 5)
            if found:
                return found[0]
            ended = other.poll() is not None
            if not ended:
                other.terminate()
                other.wait(5)
            print(f"the other window was not mapped within 5 s (xmessage "
                  f"{f'ended with {other.returncode}' if ended else 'ran'}; its output: "
                  f"{open(log.name).read().strip()!r})")
        tree = self.server.run(["xwininfo", "-root", "-tree"], check=False).stdout
        raise AssertionError(f"the other window was not mapped in 3 tries; the windows:\n{tree}")

    def activate(self, window, expected):
        """Asks the window manager to activate window, as a task bar does; fails unless
        expected then has the keyboard."""
        self.server.run(["xdotool", "windowactivate", str(window)], check=False)
        if not wait_until(lambda: self.server.focused_window() == expected, 5):
            raise AssertionError(f"activating {window:#x} did not give {expected:#x} the "
                                 f"keyboard (it is on {self.server.focused_window():#x})")

    def switch_window(self, expected):
        """Alt+Tab, as a pupil switches to another window; fails unless the window manager
        then gives expected the keyboard."""
        # A window manager that has just started may still be binding its keys: a switch
        # that did not come is asked for again.
        for _ in range(3):
            self.server.key("alt+Tab")
            if wait_until(lambda: self.server.focused_window() == expected, 3):
                return
        raise AssertionError(f"Alt+Tab did not give {expected:#x} the keyboard (it is on "
                                 f"{self.server.focused_window():#x})")


def kept_screenshot(path, when):
    """A copy of the screenshot at path that outlives the case, named after the case and when."""
    name = f"crossword-{' '.join(sys.argv[1:2])} {when}"
    kept = os.path.join(os.environ.get("TMPDIR", "/tmp"), re.sub(r"\W+", "-", name) + ".png")
    shutil.copyfile(path, kept)
    return kept


def board_faults(look, screen):
    """What is wrong with the board as the screen shows it, in words; empty when it stands at
    2, 2, 1020 x 764 with its black outline, its white frame and its picture in front of
    everything where only the picture is drawn."""
    faults = []
    right, bottom = WINDOW[2] - 1, WINDOW[3] - 1
    for x, y in ((0, 0), (right, 0), (0, bottom), (right, bottom), (510, 0), (0, 380)):
        if screen.pixel(x, y) != BLACK:
            faults.append(f"outline at client {x}, {y} is {screen.pixel(x, y)}")
    for x, y in ((1, 1), (right - 1, bottom - 1), (3, 3)):
        if screen.pixel(x, y) != WHITE:
            faults.append(f"frame at client {x}, {y} is {screen.pixel(x, y)}")
    for what, box in BACKGROUND_ONLY.items():
        wrong = look.background_mismatches(screen, box)
        if wrong:
            faults.append(f"{wrong} pixels of the {what} {box} are not the picture")
    other = colour_shown(screen, OTHER_COLOUR)
    if other:
        faults.append(f"the other window shows at client {other[0]}, {other[1]}")
    return faults


def colour_shown(screen, colour):
    """The first client point of the board whose pixel is colour, or None."""
    picture, (left, top) = screen.picture, screen.origin
    wanted = bytes(colour)
    for y in range(WINDOW[3]):
        start = 3 * ((top + y) * picture.width + left)
        row = picture.rgb[start:start + 3 * WINDOW[2]]
        at = row.find(wanted)
        while at >= 0:
            if at % 3 == 0:
                return at // 3, y
            at = row.find(wanted, at + 1)
    return None


def expect_board_in_front(server, look, when):
    path = os.path.join(server.tmp, "board.png")
    screen = wait_until(lambda seen: not board_faults(look, seen), SHOWN_WITHIN,
                        read=lambda: Screen(server.screenshot(path)))
    faults = board_faults(look, screen)
    if faults:
        kept = kept_screenshot(path, when)
        raise AssertionError(f"the board {when} ({kept}): " + "; ".join(faults))


class Dialog:
    """The hint dialog as the screen shows it: in a window of its own, framed by the window
    manager, or standing in the board's window in the frame the program draws."""

    def __init__(self, server, program, managed):
        self.server = server
        self.program = program
        self.picture = Picture.load(os.path.join(RESOURCES, "dialog.jpg"))
        windows = wait_until(lambda: server.visible_windows(HINT), 1)
        self.window = windows[0] if windows else None
        if self.window is None:
            frame = DRAWN_FRAME
        else:
            # Without a window manager no frame is drawn.
            frame = frame_extents(server, self.window) if managed else (0, 0, 0, 0)
        left, right, top, bottom = frame
        outer = (DIALOG_CLIENT[0] + left + right, DIALOG_CLIENT[1] + top + bottom)
        width, height = SWITCHED
        # Centred on the screen by its outer size, the frame included.
        self.client = ((width - outer[0]) // 2 + left, (height - outer[1]) // 2 + top)

    def geometry(self):
        if self.window is None:
            return None
        return self.program.wait_geometry(self.window, (*self.client, *DIALOG_CLIENT))

    def picture_mismatches(self, screen):
        far = 0
        left, top, width, height = DIALOG_PICTURE
        for y in range(height):
            for x in range(width):
                seen = screen.picture.pixel(self.client[0] + left + x, self.client[1] + top + y)
                wanted = self.picture.pixel(x, y)
                if max(abs(a - b) for a, b in zip(seen, wanted)) > Look.TOLERANCE:
                    far += 1
        return far

    def expect_in_front(self, when):
        path = os.path.join(self.server.tmp, "dialog.png")
        screen = wait_until(lambda seen: self.picture_mismatches(seen) == 0, SHOWN_WITHIN,
                            read=lambda: Screen(self.server.screenshot(path)))
        wrong = self.picture_mismatches(screen)
        if wrong:
            kept = kept_screenshot(path, when)
            raise AssertionError(f"the dialog {when} ({kept}): {wrong} pixels of its picture, "
                                 f"expected at client {self.client[0]}, {self.client[1]}, are "
                                 f"not shown")

    def keyboard_window(self, board):
        """The window that has the keyboard while the dialog does."""
        return self.window or board


@case(desktop=["none", "openbox", "xfwm4", "mutter", "kwin", "marco"], timeout=90)
def the_board_covers_the_screen_and_stays_in_front(crossword, desktop):
    with XServer("xorg") as server, Desktop(server, desktop) as session:
        managed = desktop != "none"
        other = session.open_other_window() if managed else None
        look = Look()
        with Program(crossword, server, env=session.env) as program:
            board = program.find_window(TITLE)
            expect("screen size while the program runs", server.screen_size(), SWITCHED)
            program.focus(board)
            expect_board_in_front(server, look, "at start")
            if managed:
                session.switch_window(other)
                expect_board_in_front(server, look, "after Alt+Tab to another window")
                session.switch_window(board)

            server.click(*HINT_BUTTON)
            dialog = Dialog(server, program, managed)
            if dialog.window:
                geometry = (*dialog.client, *DIALOG_CLIENT)
                expect("dialog client geometry", dialog.geometry(), geometry)
            dialog.expect_in_front("over the board")
            program.focus(dialog.keyboard_window(board))
            expect_board_in_front(server, look, "while the dialog is up")
            if managed:
                # Another program's window is activated (mutter's Alt+Tab leads from a modal
                # dialog back to its own program): neither the board nor the dialog goes
                # behind it, and the keyboard comes back to the dialog with the board's.
                session.activate(other, other)
                expect_board_in_front(server, look, "with another window active while the "
                                      "dialog is up")
                dialog.expect_in_front("with another window active")
                session.activate(board, dialog.keyboard_window(board))

            # The blank closes the dialog, and the keyboard is the board's again: Enter presses
            # the hint button, which kept the focus, and the dialog comes back where it was.
            server.key("space")
            program.focus(board)
            expect_board_in_front(server, look, "after the dialog")
            server.key("Return")
            dialog.expect_in_front("shown a second time")
            server.key("space")
            program.focus(board)
            if managed:
                session.switch_window(other)
                expect_board_in_front(server, look, "after Alt+Tab after the dialog")
                session.switch_window(board)
            server.key("Escape")
            expect("exit code after Esc", program.wait_exit(), 0)
            expect("screen size after the end", server.screen_size(), START)


@case
def dialog_above_the_window_and_centred_with_its_frame(crossword):
    with XServer("xvfb", 1024, 768) as server, Desktop(server, "openbox"):
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            expect("main window geometry", program.wait_geometry(window, WINDOW), WINDOW)
            expect("main window's stay-on-top state", is_above(server, window, True), True)
            program.focus(window)

            server.click(*HINT_BUTTON)
            dialog = program.find_window(HINT)
            left, right, top, bottom = frame_extents(server, dialog)
            # Centred by its outer size, the frame included, once the frame is known.
            outer = (400 + left + right, 174 + top + bottom)
            frame_origin = ((1024 - outer[0]) // 2, (768 - outer[1]) // 2)
            expected = (frame_origin[0] + left, frame_origin[1] + top, 400, 174)
            expect("dialog client geometry", program.wait_geometry(dialog, expected), expected)
            expect("main window above others while the dialog is up",
                   is_above(server, window, True), True)
            program.focus(dialog)

            # Minimising the dialog would take the blocked main window with it and leave an
            # empty screen; both come back at once.
            server.run(["xdotool", "windowminimize", str(dialog)])
            if not program.wait_focus(dialog):
                raise AssertionError("the minimised dialog did not come back with the focus")
            shown = wait_until(lambda shown: shown == (True, True), 3,
                               read=lambda: (dialog in server.visible_windows(HINT),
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
            dialog = program.find_window(HINT)
            expect("dialog geometry the second time", program.wait_geometry(dialog, expected),
                   expected)
            server.key("space")
            if not program.wait_focus(window):
                raise AssertionError("the focus did not come back to the main window")
            server.key("Escape")
            expect("exit code after Esc", program.wait_exit(), 0)


if __name__ == "__main__":
    sys.exit(main())
