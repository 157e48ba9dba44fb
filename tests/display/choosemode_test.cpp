// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// choosemode_test.cpp: which of an output's modes the display switch takes for a size.
#include "x11display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using X11Display::ModeInfo;

// One row of the table. The modes go to chooseMode in the order listed, and expected is a position
// in that list rather than a mode, so a mode inserted into a row can shift the index that the row
// expects.
struct ChooseCase {
    const char *name;
    std::vector<ModeInfo> modes;
    int width, height;
    int expected; // index into modes, -1: none
};

// Each mode is its width, height, refresh rate and preferred flag. Size filters first, then the
// flag decides, then the rate: in the second row 60 with the flag beats 85 and 75 without it,
// which gives index 1.
const ChooseCase Cases[] = {
    { "OnlyTheExactSizeCountsNotAPreferredModeOfAnother",
      { { 1280, 1024, 75, true }, { 1024, 768, 60, false }, { 800, 600, 85, false } },
      1024, 768, 1 },
    { "APreferredModeWinsOverAHigherRefreshRate",
      { { 1024, 768, 85, false }, { 1024, 768, 60, true }, { 1024, 768, 75, false } },
      1024, 768, 1 },
    { "APreferredModeListedLastStillWins",
      { { 1024, 768, 75, false }, { 1024, 768, 70, false }, { 1024, 768, 60, true } },
      1024, 768, 2 },
    { "WithoutAPreferredOneTheHighestRefreshRateWins",
      { { 1024, 768, 60, false }, { 1024, 768, 75, false }, { 1024, 768, 70, false } },
      1024, 768, 1 },
    { "AmongPreferredModesTheHighestRefreshRateWins",
      { { 1024, 768, 60, true }, { 1024, 768, 75, true }, { 1024, 768, 85, false } },
      1024, 768, 1 },
    { "EqualRatesKeepTheFirstListed",
      { { 1024, 768, 60, false }, { 1024, 768, 60, false } }, 1024, 768, 0 },
    { "NoModeOfThatSize",
      { { 1280, 1024, 60, true }, { 800, 600, 60, false } }, 1024, 768, -1 },
    { "WidthAndHeightSwappedIsNoMatch", { { 768, 1024, 60, true } }, 1024, 768, -1 },
    { "SameWidthOtherHeightIsNoMatch", { { 1024, 600, 60, true } }, 1024, 768, -1 },
    { "NoModesAtAll", {}, 1024, 768, -1 },
};

TEST(ChooseMode, TakesTheExactSizeThenThePreferredModeThenTheHighestRefreshRate)
{
    for (const ChooseCase &c : Cases) {
        // One test runs the whole table, so this trace is what names the row in a failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(X11Display::chooseMode(c.modes, c.width, c.height), c.expected);
    }
}

} // namespace
