// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// setdisplaymode.cpp: hands the display-mode request to the display settings.
#include "setdisplaymode.h"

#include "display.h"

void SetDisplayMode(std::uint16_t width, std::uint16_t height)
{
    const TDevModeA mode = BuildDisplayModeRequest(width, height);
    ChangeDisplaySettingsA(&mode, 0);
}
