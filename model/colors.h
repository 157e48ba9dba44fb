// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// colors.h: cell colours as 24-bit values, red in the low byte, or a system colour.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor Rgb(int red, int green, int blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

// A system colour carries its index in the low byte and this flag in the high one;
// it never equals a colour given as red, green and blue.
constexpr TColor SystemColorFlag = 0xFF000000;
constexpr TColor clWindow = SystemColorFlag | 5; // the edit box's default background
constexpr TColor clWhite = Rgb(255, 255, 255);
constexpr TColor clWindowText = SystemColorFlag | 8;
constexpr TColor clMaroon = Rgb(128, 0, 0);

constexpr TColor HighlightColor = Rgb(250, 250, 170); // the cell that takes the next letter
constexpr TColor KeyColor = Rgb(210, 250, 250); // the cells of the key column

constexpr bool IsSystemColor(TColor c)
{
    return (c & SystemColorFlag) == SystemColorFlag;
}
constexpr int RedOf(TColor c)
{
    return int(c & 0xFF);
}
constexpr int GreenOf(TColor c)
{
    return int(c >> 8 & 0xFF);
}
constexpr int BlueOf(TColor c)
{
    return int(c >> 16 & 0xFF);
}
