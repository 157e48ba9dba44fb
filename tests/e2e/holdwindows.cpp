// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// holdwindows.cpp: a client that takes the first window ids of its range and holds them, as the
// next client of a server does after one that ended: X hands a client slot and its ids out again.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const long count = argc == 2 ? std::strtol(argv[1], nullptr, 0) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: holdwindows COUNT\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "holdwindows: cannot open the display\n");
        return 1;
    }
    // Xlib hands the ids of the client's range out in order, from the lowest.
    XSetWindowAttributes attributes {};
    for (long i = 0; i < count; ++i)
        XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                      CopyFromParent, 0, &attributes);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    // Held until whoever started it closes its standard input or ends it.
    while (std::getchar() != EOF) { }
    XCloseDisplay(display);
    return 0;
}
