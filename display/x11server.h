// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// x11server.h: inside the display library, what is asked of the X server on a connection
// given: the screen's size, the mode switch over XRandR, the return of the saved
// configuration, and the error trap and the grab that they take. Xlib and XRandR alone, no Qt: the
// display watcher is built of this part too.
#pragma once

#include "x11display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <optional>

namespace X11Display {

// A server that refuses a switch may answer with an error (BadMatch, BadValue); it is
// counted here instead of reaching the handler in place, which may end the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display)
        : m_display(display)
    {
        XSync(m_display, False);
        s_errors = 0;
        m_previous = XSetErrorHandler(&ErrorTrap::count);
    }
    ~ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

    // Whether a request since the trap was set failed, once the server has answered them all.
    bool hasErrors() const
    {
        XSync(m_display, False);
        return s_errors > 0;
    }

private:
    static int count(Display *, XErrorEvent *)
    {
        ++s_errors;
        return 0;
    }

    static inline int s_errors = 0;
    Display *m_display;
    XErrorHandler m_previous;
};

// A grab of the server, so that no other client sees or changes the display half-way
// through; grabs inside a grab hold nothing more, and the outermost releases it.
class ServerGrab {
public:
    explicit ServerGrab(Display *display)
        : m_display(display)
    {
        if (s_depth++ == 0)
            XGrabServer(m_display);
    }
    ~ServerGrab()
    {
        if (--s_depth == 0) {
            XUngrabServer(m_display);
            XFlush(m_display);
        }
    }
    ServerGrab(const ServerGrab &) = delete;
    ServerGrab &operator=(const ServerGrab &) = delete;

private:
    static inline int s_depth = 0;
    Display *m_display;
};

template<auto Free> struct Freer {
    template<typename T> void operator()(T *p) const { Free(p); }
};
using PropertyData = std::unique_ptr<unsigned char, Freer<XFree>>;

// The root window's size.
std::optional<TDisplaySize> rootSize(Display *display, Window root);
// The primary screen's size and place as the server has them now (screenSize()).
std::optional<TDisplaySize> currentSize(Display *display);
// switchMode and restoreConfiguration(saved) of x11display.h, on display.
SwitchResult switchMode(Display *display, int width, int height);
bool restoreConfiguration(Display *display, const SavedDisplay &saved);

} // namespace X11Display
