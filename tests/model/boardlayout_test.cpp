// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// boardlayout_test.cpp: where the board puts its cells, colours, clue lines and labels.
#include "boardlayout.h"
#include "builtinkeycells.h"
#include "cp1251.h"
#include "puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr std::int32_t SwitchedFormWidth = 1020; // a 1024-pixel screen less 4

// Owns a definition and the counts derived from it, so that a test can alter the puzzle.
struct Board {
    explicit Board(const TCrosswordDefinition &d)
        : definition(d)
    {
        // The crossword points at the copy in this same object, so a Board must stay where it was
        // built: a copied one would go on pointing at the definition of the first.
        crossword.Definition = &definition;
        DeriveCounts(crossword);
    }
    TBoardLayout layout(std::int32_t formWidth = SwitchedFormWidth) const
    {
        return ComputeBoardLayout(crossword, formWidth);
    }

    TCrosswordDefinition definition;
    TCrossword crossword;
};

// Cells are numbered from 1 and stored from 0. A number outside the layout makes at() throw
// instead of reading past the end. The reference points into the layout, which must outlive it.
const TCellLayout &cell(const TBoardLayout &layout, std::int32_t n)
{
    return layout.Cells.at(std::size_t(n - 1));
}

// Tops for slots 1 to 10, stored from index 0: ten rows start at 149 and stand 31 pixels apart, so
// the last is at 149 + 31 * 9 = 428.
const std::int32_t BuiltInRowTops[] = { 149, 180, 211, 242, 273, 304, 335, 366, 397, 428 };

// Slot 9 sets the width, with 16 letters at shift 0; no other row reaches past column 14. The 79
// cells are the sum of the ten word lengths.
TEST(BoardLayout, BuiltInGridIsSixteenColumnsCentredAcross)
{
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    EXPECT_EQ(layout.GridColumns, 16);
    EXPECT_EQ(layout.GridLeft, 255);
    EXPECT_EQ(layout.GridTop, 149);
    EXPECT_EQ(layout.Cells.size(), 79u);
}

// Left is GridLeft + 31 * (shift + position - 1). Cell 61 is letter 8 of slot 9, whose shift is 0:
// 255 + 31 * 7 = 472. Cell 79 is letter 10 of slot 10, whose shift is 1: 255 + 31 * 10 = 565.
TEST(BoardLayout, BuiltInCellsStandAtTheirPlaces)
{
    const struct {
        std::int32_t cell, slot, position, left, top;
    } cases[] = {
        { 1, 1, 1, 441, 149 },    { 2, 1, 2, 472, 149 },   { 54, 9, 1, 255, 397 },
        { 61, 9, 8, 472, 397 },   { 69, 9, 16, 720, 397 }, { 70, 10, 1, 286, 428 },
        { 79, 10, 10, 565, 428 },
    };
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    for (const auto &c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        const TCellLayout &got = cell(layout, c.cell);
        EXPECT_EQ(got.Number, c.cell);
        EXPECT_EQ(got.Slot, c.slot);
        EXPECT_EQ(got.Position, c.position);
        EXPECT_EQ(got.Left, c.left);
        EXPECT_EQ(got.Top, c.top);
        EXPECT_EQ(got.Width, 30);
    }
}

// The key column is 8, so its cells stand seven pitches right of the grid's edge: 255 + 31 * 7 =
// 472.
TEST(BoardLayout, EveryKeyCellStandsInColumnEight)
{
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    for (std::int32_t n : BuiltInKeyCells)
        EXPECT_EQ(cell(layout, n).Left, 472) << "cell " << n;
}

TEST(BoardLayout, CellsOfARowShareItsTopAndStandOnePitchApart)
{
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    for (const TCellLayout &c : layout.Cells) {
        SCOPED_TRACE("cell " + std::to_string(c.Number));
        EXPECT_EQ(c.Top, BuiltInRowTops[c.Slot - 1]);
        // The cell before a row's first one belongs to the row above, and cell 1 has none before
        // it, so only later positions are compared. The pitch of 31 is a 30-pixel cell and a gap
        // of 1.
        if (c.Position > 1) {
            EXPECT_EQ(c.Left - cell(layout, c.Number - 1).Left, 31);
        }
    }
}

TEST(BoardLayout, CellOneIsHighlightedAndKeyCellsAreCyan)
{
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    for (const TCellLayout &c : layout.Cells) {
        SCOPED_TRACE("cell " + std::to_string(c.Number));
        // In this puzzle the order of the two tests does not matter, as the key cell of slot 1 is
        // cell 2. CellOneInTheKeyColumnStartsInKeyColor covers the case where cell 1 is both.
        const TColor expected
            = c.Number == 1 ? HighlightColor : isKeyCell(c.Number) ? KeyColor : clWindow;
        EXPECT_EQ(c.Color, expected);
    }
    EXPECT_EQ(HighlightColor, Rgb(250, 250, 170));
    EXPECT_EQ(KeyColor, Rgb(210, 250, 250));
}

TEST(BoardLayout, NumberLabelsAndMarksStandBesideTheirRows)
{
    // Each value is 255 + 31 * shift - 33, the 33 being the label's 32 pixels and a gap of 1. For
    // slot 1, with shift 6, that is 255 + 186 - 33 = 408.
    const std::int32_t labelLefts[] = { 408, 439, 377, 315, 346, 315, 284, 439, 222, 253 };
    const Board board(BuiltInCrossword);
    const TBoardLayout layout = board.layout();
    for (int k = 1; k <= SlotCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const TRowLayout &row = layout.Rows[k];
        EXPECT_FALSE(row.LabelHidden);
        EXPECT_EQ(row.LabelLeft, labelLefts[k - 1]);
        // LabelTop and MarkTop count only for a row that has tops, so the test stops here if it
        // has none.
        ASSERT_TRUE(row.HasTops);
        EXPECT_EQ(row.LabelTop, BuiltInRowTops[k - 1] + 4);
        EXPECT_EQ(row.MarkTop, BuiltInRowTops[k - 1]);
        // A 32-pixel label and the row's first cell stand 1 pixel apart, as two cells do.
        EXPECT_EQ(cell(layout, board.crossword.FirstCell(k)).Left - (row.LabelLeft + 32), 1);
    }
}

TEST(BoardLayout, ClueLinesCarryTheirNumbers)
{
    const TBoardLayout layout = Board(BuiltInCrossword).layout();
    EXPECT_EQ(cp1251::Decode(layout.Rows[1].ClueLine), u"1. Единица масс, равная 1000 кг.");
    EXPECT_EQ(cp1251::Decode(layout.Rows[10].ClueLine),
              u"10. Дробь, у которой числитель меньше знаменателя");
    // Slots 2 to 9 have one digit, so the number, the full stop and the blank take three bytes and
    // the clue starts at index 3. Slot 10 takes four and is compared whole above.
    for (int k = 2; k <= 9; ++k) {
        const std::string prefix = std::to_string(k) + ". ";
        EXPECT_EQ(layout.Rows[k].ClueLine.substr(0, 3), prefix) << "slot " << k;
        EXPECT_EQ(layout.Rows[k].ClueLine.substr(3), BuiltInCrossword.Words[k].Clue.view())
            << "slot " << k;
    }
}

// With 16 columns GridLeft is half of formWidth - 510. A width of 1019 gives 509 / 2 = 254.5 and
// goes down to 254, while 1021 gives 255.5 and goes up to 256; always rounding halves one way
// would fail one of the two.
TEST(BoardLayout, GridLeftRoundsHalvesToEven)
{
    const struct {
        std::int32_t formWidth, gridLeft;
    } cases[] = {
        { 1019, 254 }, // 254.5
        { 1020, 255 }, { 1021, 256 }, // 255.5
        { 1022, 256 }, { 1023, 256 }, // 256.5
        { 1276, 383 }, // a refused switch on a 1280 x 1024 screen
        { 400, -55 }, // a grid wider than the window is not clamped
    };
    const Board board(BuiltInCrossword);
    for (const auto &c : cases) {
        SCOPED_TRACE("form width " + std::to_string(c.formWidth));
        const TBoardLayout layout = board.layout(c.formWidth);
        EXPECT_EQ(layout.GridLeft, c.gridLeft);
        EXPECT_EQ(layout.GridTop, 149);
        // Cell 1 stands in column 7, as slot 1 has shift 6, and must move with the grid even when
        // GridLeft is negative.
        EXPECT_EQ(cell(layout, 1).Left, c.gridLeft + 31 * 6);
    }
}

// GridTop is 309 - 16 * words: 309 - 16 = 293 for one row and 309 - 160 = 149 for ten. Each row
// less moves the grid down by 16.
TEST(BoardLayout, GridTopCentresThePresentRows)
{
    const struct {
        int words;
        std::int32_t gridTop;
    } cases[] = { { 1, 293 }, { 2, 277 }, { 9, 165 }, { 10, 149 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.words) + " words");
        TCrosswordDefinition definition = BuiltInCrossword;
        // Slots are emptied from the end, so the present ones stay together at the front and only
        // their number changes.
        for (int k = c.words + 1; k <= SlotCount; ++k)
            definition.Words[k] = {};
        const Board board(definition);
        ASSERT_EQ(board.crossword.WordCount, c.words);
        EXPECT_EQ(board.layout().GridTop, c.gridTop);
    }
}

TEST(BoardLayout, CellOneInTheKeyColumnStartsInKeyColor)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    // A shift one less than the key column puts the first letter of slot 1 into it, so cell 1 is
    // both the cell highlighted at the start and a key cell. The key colour wins.
    definition.Words[1].Shift = definition.KeyColumn - 1;
    const TBoardLayout layout = Board(definition).layout();
    EXPECT_EQ(cell(layout, 1).Color, KeyColor);
    EXPECT_EQ(cell(layout, 2).Color, clWindow);
}

// The row keeps its cells, mark and label position; only the label is hidden and its clue line
// empty. The rows after it keep their own slot numbers, so slot 5 still reads "5. ".
TEST(BoardLayout, PresentSlotWithoutClueHidesItsLabelOnly)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[4].Clue = {};
    const TBoardLayout layout = Board(definition).layout();

    const TRowLayout &row = layout.Rows[4];
    EXPECT_TRUE(row.LabelHidden);
    EXPECT_EQ(row.ClueLine, "");
    EXPECT_EQ(row.LabelLeft, 315);
    ASSERT_TRUE(row.HasTops);
    EXPECT_EQ(row.LabelTop, 246);
    EXPECT_EQ(row.MarkTop, 242);
    EXPECT_EQ(cell(layout, 17).Top, 242);
    EXPECT_EQ(layout.Rows[3].ClueLine.substr(0, 3), "3. ");
    EXPECT_EQ(layout.Rows[5].ClueLine.substr(0, 3), "5. ");
    EXPECT_EQ(layout.Rows[5].LabelTop, 277);
}

TEST(BoardLayout, AbsentSlotWithClueShowsItsClueButHasNoCellsOrTops)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[10].Answer = {};
    const Board board(definition);
    const TBoardLayout layout = board.layout();

    EXPECT_EQ(layout.Cells.size(), 69u);
    for (const TCellLayout &c : layout.Cells)
        EXPECT_NE(c.Slot, 10) << "cell " << c.Number;
    EXPECT_EQ(layout.GridTop, 165);
    const TRowLayout &row = layout.Rows[10];
    EXPECT_EQ(cp1251::Decode(row.ClueLine), u"10. Дробь, у которой числитель меньше знаменателя");
    EXPECT_FALSE(row.LabelHidden);
    EXPECT_FALSE(row.HasTops);
    // Slot 9 still makes the grid 16 columns wide, so GridLeft stays 255 and slot 10's label
    // keeps its place, 31 * 1 + 255 - 33.
    EXPECT_EQ(row.LabelLeft, 253);
}

// Cells take their row from the slot number, labels and marks from the number of present slots
// before theirs. The two agree while the present slots come first, as
// TPuzzleRule::PresentSlotsFirst demands. With slot 3 absent, the cells of slot 4 are at 165 + 93
// = 258 and its mark is at 165 + 62 = 227.
TEST(BoardLayout, AbsentSlotBeforePresentOnesPutsLabelsOneRowAboveTheirCells)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[3] = {};
    const Board board(definition);
    const TBoardLayout layout = board.layout();
    // Nine rows are present, so the top is 165, as for any nine words.
    const std::int32_t top = 309 - 16 * 9;

    EXPECT_EQ(layout.GridTop, top);
    EXPECT_FALSE(layout.Rows[3].HasTops);
    EXPECT_TRUE(layout.Rows[3].LabelHidden);
    EXPECT_EQ(layout.Rows[2].MarkTop, top + 31);
    for (int k = 4; k <= SlotCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const TCellLayout &first = cell(layout, board.crossword.FirstCell(k));
        EXPECT_EQ(first.Slot, k);
        EXPECT_EQ(first.Top, top + 31 * (k - 1));
        EXPECT_EQ(layout.Rows[k].MarkTop, top + 31 * (k - 2));
        EXPECT_EQ(layout.Rows[k].LabelTop, top + 31 * (k - 2) + 4);
    }
    // Slots 1 and 2 hold 5 + 3 = 8 cells and slot 3 none, so cell 9 is the first of slot 4.
    EXPECT_EQ(cell(layout, 9).Top, top + 93);
    EXPECT_EQ(layout.Rows[4].MarkTop, top + 62);
}

// Negative numbers follow the same rule: -3 gives -1.5 and goes to -2, -5 gives -2.5 and goes to
// -2. Integer division alone would cut -3 / 2 to -1. The pair -110 and -55 is the grid left of a
// 400-pixel form.
TEST(BoardLayout, HalfToEvenRoundsExactHalvesToTheEvenNeighbour)
{
    const struct {
        std::int32_t x, half;
    } cases[] = {
        { 0, 0 },     { 1, 0 },     { 2, 1 },     { 3, 2 },     { 5, 2 },      { 507, 254 },
        { 509, 254 }, { 510, 255 }, { 511, 256 }, { 513, 256 }, { -1, 0 },     { -2, -1 },
        { -3, -2 },   { -4, -2 },   { -5, -2 },   { -7, -4 },   { -110, -55 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HalfToEven(c.x), c.half) << "half of " << c.x;
}

} // namespace
