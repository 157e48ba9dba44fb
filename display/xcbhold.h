// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xcbhold.h: inside the display library, the screen's size and the display's hold as the
// start asks them on a connection given (Qt's), over xcb with the requests of each step sent
// together: three round trips for the size, five for the hold, where one request at a time
// took about twenty.
#pragma once

#include "x11display.h"

#include <xcb/xcb.h>

#include <optional>

namespace X11Display {

// screenSize() and saveConfiguration() of x11display.h, on c for its screen screenNumber.
std::optional<TDisplaySize> currentSize(xcb_connection_t *c, int screenNumber);
std::optional<SavedDisplay> saveConfiguration(xcb_connection_t *c, int screenNumber,
                                              int switchedWidth, int switchedHeight);

} // namespace X11Display
