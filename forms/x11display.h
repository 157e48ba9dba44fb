// x11display.h: the X server's screen size and its mode switch over XRandR, with no X11 type in
// view.
#pragma once

#include "displaysettings.h"

#include <optional>
#include <vector>

namespace X11Display {

// What choosing among an output's modes needs to know of one mode.
struct ModeInfo {
    int width = 0;
    int height = 0;
    double refreshRate = 0; // Hz
    bool preferred = false; // the output names it among its preferred modes
};

// The index in modes of the mode to use for width x height, or -1 when no mode has exactly
// that size. A request carries no refresh rate, so the output's own preference decides
// first and the highest rate after it.
int chooseMode(const std::vector<ModeInfo> &modes, int width, int height);

// True when the application runs on an X11 connection; only then is the server asked.
bool isAvailable();

// The primary screen's size as the X server reports it now, which follows a switch at once;
// nothing without an X11 connection or when the server does not answer.
std::optional<TDisplaySize> screenSize();

enum class SwitchResult {
    Switched, // the server reports the requested size
    NoSuchMode, // no mode of the primary output, nor any screen size, has that size
    Refused, // a mode fits but the size did not change, or there is no X11 connection
};

// Switches the primary output to a mode of exactly width x height; its position, rotation
// and depth stay, chooseMode picks the refresh rate. Success is decided by reading the size
// back, because some servers answer a switch with success and change nothing.
SwitchResult switchMode(int width, int height);

// True when event, a native event as Qt hands it to native event filters, is the window
// manager's request to close the window (WM_PROTOCOLS with WM_DELETE_WINDOW).
bool isCloseRequest(const void *event, unsigned long window);

} // namespace X11Display
