// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cellinput_test.cpp: what a cell accepts, where the focus goes, how cells change colour.
#include "cellinput.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Byte 8 is backspace, and 224 to 255 are the 32 small letters without ё, which the code page
// keeps apart at 184 and which is refused here. Capitals, 192 to 223, are refused too.
TEST(CellInput, OnlyBackspaceAndSmallCyrillicLettersAreCellChars)
{
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int ch = 0; ch < 256; ++ch) {
        const bool letter = ch >= 224 && ch <= 255; // а..я
        EXPECT_EQ(IsCellChar(std::uint8_t(ch)), ch == 8 || letter) << "character " << ch;
    }
}

// The end of a row is no special case: cell 5 ends slot 1 of the built-in puzzle and leads to cell
// 6. In a puzzle of one cell, that cell follows itself.
TEST(CellInput, NextCellFollowsCellOrderAndWrapsToCellOne)
{
    const struct {
        std::int32_t n, cellCount, next;
    } cases[] = {
        { 1, 79, 2 }, { 5, 79, 6 }, { 53, 79, 54 }, { 78, 79, 79 }, { 79, 79, 1 }, { 1, 1, 1 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NextCell(c.n, c.cellCount), c.next) << "cell " << c.n << " of " << c.cellCount;
    }
}

// Only the exact key colour is kept: one step more of blue, 251 for 250, and the cell is
// highlighted.
TEST(CellInput, HighlightingLeavesKeyColorAndHighlightsEveryOtherColour)
{
    const struct {
        const char *name;
        TColor before, after;
    } cases[] = {
        { "KeyColor", KeyColor, KeyColor },
        { "DefaultBackground", clWindow, HighlightColor },
        { "White", clWhite, HighlightColor },
        { "AlreadyHighlighted", HighlightColor, HighlightColor },
        { "NearlyKeyColor", Rgb(210, 250, 251), HighlightColor },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HighlightedColor(c.before), c.after) << c.name;
}

TEST(CellInput, AClickWhitensEveryEmptyCellOutsideTheKeyColumnAndNoOtherCell)
{
    const struct {
        const char *name;
        TColor before;
        bool isEmpty;
        TColor after;
    } cases[] = {
        { "EmptyOnTheDefaultBackground", clWindow, true, clWhite },
        { "EmptyAndHighlighted", HighlightColor, true, clWhite },
        { "EmptyKeyCell", KeyColor, true, KeyColor },
        { "LetteredOnTheDefaultBackground", clWindow, false, clWindow },
        { "LetteredAndHighlighted", HighlightColor, false, HighlightColor },
        { "LetteredKeyCell", KeyColor, false, KeyColor },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorAfterClick(c.before, c.isEmpty), c.after) << c.name;
}

} // namespace
