// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// screen.h: the screen object, which reports the display's size.
#pragma once

#include "display.h"

class TScreen {
public:
    // Read from the display once, and again after each display-mode request that may have
    // changed it and each change of the screens that the window system reports, so that a
    // switch shows at once.
    int Width() const;
    int Height() const;
    // The primary screen's top-left corner on the desktop, where forms are placed from.
    int Left() const;
    int Top() const;
    TDisplaySize Size() const;
    // The screens changed: the next call reads the display again.
    void Invalidate() { ForgetScreenSize(); }
};

// The screen object, set once the application object exists.
extern TScreen *Screen;
