// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// strut_test.cpp: the strips of the screen that a panel's strut reserves.
#include "x11display.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Strip = std::tuple<int, int, int, int>; // left, top, width, height

// The strut holds the depths at the left, right, top and bottom edges, then a first and last pixel
// for each edge in the same order. Both ends are included: a bottom depth of 48 from 400 to 623
// gives top 768 - 48 = 720 and width 623 - 400 + 1 = 224.
struct StrutCase {
    const char *name;
    std::vector<unsigned long> strut;
    std::vector<Strip> expected;
};

// On a screen of 1024 x 768.
const StrutCase Cases[] = {
    { "ATopPanelAcrossTheScreen",
      { 0, 0, 27, 0, 0, 0, 0, 0, 0, 1023, 0, 0 },
      { { 0, 0, 1024, 27 } } },
    { "ABottomPanelAlongPartOfTheEdge",
      { 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 400, 623 },
      { { 400, 720, 224, 48 } } },
    { "LeftAndRightStripsTakeTheirStretchDown",
      { 30, 20, 0, 0, 100, 199, 0, 767, 0, 0, 0, 0 },
      { { 0, 100, 30, 100 }, { 1004, 0, 20, 768 } } },
    { "AStretchSetForTheLargerScreenBeforeTheSwitchIsCutToThisOne",
      { 0, 0, 25, 24, 0, 0, 0, 0, 0, 1279, 0, 1279 },
      { { 0, 0, 1024, 25 }, { 0, 744, 1024, 24 } } },
    { "TheOldFormTakesWholeEdges", { 0, 0, 27, 24 }, { { 0, 0, 1024, 27 }, { 0, 744, 1024, 24 } } },
    { "AStrutOfNoDepthReservesNothing", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1023, 0, 1023 }, {} },
    { "AStrutOfAnotherLengthIsNone", { 0, 0, 27 }, {} },
};

class Struts : public testing::TestWithParam<StrutCase> { };

TEST_P(Struts, ReserveTheirStripsOfTheScreen)
{
    // The strips are copied into tuples, which gtest can compare and print. The vectors must agree
    // in order too: left comes before right, and top before bottom.
    std::vector<Strip> seen;
    for (const TDisplaySize &s : X11Display::stripsOfStrut(GetParam().strut, 1024, 768))
        seen.emplace_back(s.Left, s.Top, s.Width, s.Height);
    EXPECT_EQ(seen, GetParam().expected);
}

// The row's name becomes part of the test's name, so it has to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Strips, Struts, testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
