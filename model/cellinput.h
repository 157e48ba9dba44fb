// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cellinput.h: the rules of the letter cells: what a cell accepts, where the focus goes
// next, and how the cells' colours change.
#pragma once

#include "colors.h"

#include <cstdint>

constexpr std::uint8_t BackspaceChar = 8;

// Backspace and the 32 letters а..я; every other character is refused.
constexpr bool IsCellChar(std::uint8_t ch)
{
    return ch == BackspaceChar || ch >= 224;
}

// The cell after n in cell order; after the last cell comes cell 1.
constexpr std::int32_t NextCell(std::int32_t n, std::int32_t CellCount)
{
    return n < CellCount ? n + 1 : 1;
}

// The colour a cell takes when it is highlighted: a key cell keeps its own.
constexpr TColor HighlightedColor(TColor current)
{
    return current == KeyColor ? current : HighlightColor;
}

// The colour a click gives to a cell other than the clicked one: every empty cell
// outside the key column turns white.
constexpr TColor ColorAfterClick(TColor current, bool isEmpty)
{
    return isEmpty && current != KeyColor ? clWhite : current;
}
