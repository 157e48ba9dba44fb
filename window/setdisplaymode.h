// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// setdisplaymode.h: the switch of the display to a given width and height.
#pragma once

#include "display.h"

#include <cstdint>

// The request asks for a width and a height only; colour depth and refresh rate stay 0
// and unflagged, so the system keeps its own, at the switch and at the restore.
constexpr TDevModeA BuildDisplayModeRequest(std::uint16_t width, std::uint16_t height)
{
    TDevModeA mode;
    mode.put16(TDevModeA::OffsetSize, std::uint16_t(TDevModeA::Size));
    mode.put32(TDevModeA::OffsetPelsWidth, width);
    mode.put32(TDevModeA::OffsetPelsHeight, height);
    mode.put32(TDevModeA::OffsetFields, DM_PELSWIDTH | DM_PELSHEIGHT);
    return mode;
}

// The outcome is not reported: a refused switch leaves the display as it was.
void SetDisplayMode(std::uint16_t width, std::uint16_t height);
