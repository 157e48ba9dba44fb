# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""board_look.py: where the main window's parts stand on screen, and how screenshots are read."""

import os
import subprocess

from xharness import Picture, expect, wait_until

# The main window carries the program's title, from the executable's name; its caption
# "Вестарица" is never shown.
TITLE = "crossword"
START = (1280, 1024)
SWITCHED = (1024, 768)
WINDOW = (2, 2, 1020, 764)

# The window stands at 2, 2 and has no frame: a client point is the screen point less 2.
CLIENT_ORIGIN = 2
# The background picture lies at client 4, 4, inside the white and black frame of the shape.
PICTURE_ORIGIN = 4

HIGHLIGHT = (250, 250, 170)
KEY = (210, 250, 250)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

ANSWERS = ["тонна", "куб", "периметр", "радиус", "сложение", "уравнение", "миллион", "стороны",
           "переместительный", "правильная"]
# Ten rows put the grid's top at 149; a row is a 30-pixel cell and a 1-pixel gap high, and each
# number label stands 4 below its row's top.
ROW_TOPS = [149 + 31 * (k - 1) for k in range(1, 11)]
LABEL_LEFTS = [408, 439, 377, 315, 346, 315, 284, 439, 222, 253]
LABEL_SIZE = (32, 22)
MARK_SIZE = (31, 30)
HINT_BUTTON = (632, 695, 99, 25)
CLOSE_BUTTON = (856, 695, 99, 25)
BUTTON_DESIGN_TOP = 576

# The pictures the program compiles in, read from the source tree.
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def client_to_screen(x, y):
    return x + CLIENT_ORIGIN, y + CLIENT_ORIGIN


def mark_box(row):
    """(left, top, width, height) of row's thumbs-up mark: left of its label, by 30 for row 10."""
    gap = 30 if row == 10 else 20
    return (LABEL_LEFTS[row - 1] - gap, ROW_TOPS[row - 1], *MARK_SIZE)


def label_box(row):
    return (LABEL_LEFTS[row - 1], ROW_TOPS[row - 1] + 4, *LABEL_SIZE)


def load(path):
    return Picture.load(path)


def is_dark(pixel):
    return max(pixel) < 90


class Screen:
    """A screenshot read in a window's client coordinates, the main window's unless told."""

    def __init__(self, picture, origin=(CLIENT_ORIGIN, CLIENT_ORIGIN)):
        self.picture = picture
        self.origin = origin

    def pixel(self, x, y):
        return self.picture.pixel(x + self.origin[0], y + self.origin[1])

    def of_window(self, geometry):
        """The same screenshot read in the client coordinates of a frameless window."""
        return Screen(self.picture, geometry[:2])

    def points(self, box):
        left, top, width, height = box
        for y in range(top, top + height):
            for x in range(left, left + width):
                yield x, y

    def count(self, box, test):
        return sum(1 for x, y in self.points(box) if test(self.pixel(x, y)))


class Look:
    """What the window should show where nothing but the pictures is drawn: the background at
    client 4, 4, and the mark over it with its transparent pixels left out."""

    # Both decoders are libjpeg's; a little room is left for a different rounding in the IDCT.
    TOLERANCE = 12

    def __init__(self, resources=RESOURCES):
        self.background = load(os.path.join(resources, "background.jpg"))
        raw = subprocess.run(["/usr/bin/convert", os.path.join(resources, "mark.gif"), "-depth",
                              "8", "rgba:-"], capture_output=True, check=True, timeout=20).stdout
        width, height = MARK_SIZE
        if len(raw) != 4 * width * height:
            raise AssertionError(f"mark.gif is not {width} x {height}")
        self.mark = [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]

    def background_at(self, x, y):
        return self.background.pixel(x - PICTURE_ORIGIN, y - PICTURE_ORIGIN)

    def expected_with_mark(self, box, x, y):
        left, top, width, _ = box
        r, g, b, alpha = self.mark[(y - top) * width + (x - left)]
        return (r, g, b) if alpha else self.background_at(x, y)

    def _mismatches(self, screen, box, expected):
        far = 0
        for x, y in screen.points(box):
            seen, wanted = screen.pixel(x, y), expected(x, y)
            if max(abs(a - b) for a, b in zip(seen, wanted)) > self.TOLERANCE:
                far += 1
        return far

    def background_mismatches(self, screen, box):
        """How many pixels of box are far from the background picture."""
        return self._mismatches(screen, box, self.background_at)

    def mark_mismatches(self, screen, box):
        """How many pixels of box are far from the mark drawn over the background at box."""
        return self._mismatches(screen, box, lambda x, y: self.expected_with_mark(box, x, y))

    def shows_mark(self, screen, row):
        return self.mark_mismatches(screen, mark_box(row)) == 0

    def shows_no_mark(self, screen, row):
        return self.background_mismatches(screen, mark_box(row)) == 0


def screenshot_when(server, name, ready, timeout=3.0):
    """A screenshot once ready(screen) holds, or the last one taken when the timeout ends: a
    change shows on the screen a few milliseconds after the event that caused it."""
    path = os.path.join(server.tmp, name)
    return wait_until(ready, timeout, read=lambda: Screen(server.screenshot(path)))


def painted(screen):
    # The screen behind the window is black; once painted, cell 1 shows its highlight.
    return screen.pixel(462, 162) == HIGHLIGHT


def start_and_check_window(program, server, screen=SWITCHED, title=TITLE):
    """Waits for the main window, then checks the screen size and that the window covers the
    screen but for 2 pixels on each side."""
    window = program.find_window(title)
    expect("screen size while the program runs", server.screen_size(), screen)
    expected = (2, 2, screen[0] - 4, screen[1] - 4)
    expect("window geometry (x, y, width, height)", program.wait_geometry(window, expected),
           expected)
    return window
