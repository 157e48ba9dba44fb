// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// screen.cpp: the screen object, which reports the display's size.
#include "screen.h"

TScreen *Screen = nullptr;

TDisplaySize TScreen::Size() const
{
    return KnownScreenSize();
}

int TScreen::Width() const
{
    return Size().Width;
}

int TScreen::Height() const
{
    return Size().Height;
}

int TScreen::Left() const
{
    return Size().Left;
}

int TScreen::Top() const
{
    return Size().Top;
}
