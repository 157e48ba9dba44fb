// cellinput_test.cpp: what a cell accepts, where the focus goes, how cells change colour.
#include "boardlayout.h"
#include "builtinkeycells.h"
#include "cellinput.h"
#include "puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr std::uint8_t LetterA = 224; // а
constexpr std::uint8_t LetterB = 225; // б
constexpr std::uint8_t LetterYa = 255; // я

TEST(CellInput, OnlyBackspaceAndSmallCyrillicLettersAreCellChars)
{
    for (int ch = 0; ch < 256; ++ch) {
        const bool letter = ch >= 224 && ch <= 255; // а..я
        EXPECT_EQ(IsCellChar(std::uint8_t(ch)), ch == 8 || letter) << "character " << ch;
    }
}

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

TEST(CellInput, HighlightCellLeavesKeyColorAndHighlightsEveryOtherColour)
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBoardInput board;
        board.Cells = { { "", clWhite }, { "", c.before }, { "", clWindow } };
        HighlightCell(board, 2);
        EXPECT_EQ(board.cell(2).Color, c.after);
        EXPECT_EQ(board.cell(1).Color, clWhite);
        EXPECT_EQ(board.cell(3).Color, clWindow);
    }
}

// The built-in board as the window starts it: colours from the layout, the focus in cell 1.
class BoardInput : public testing::Test {
protected:
    void SetUp() override { restart(); }

    void restart()
    {
        crossword = {};
        DeriveCounts(crossword);
        board = {};
        for (const TCellLayout &c : ComputeBoardLayout(crossword, 1020).Cells)
            board.Cells.push_back({ "", c.Color });
        board.FocusCell = 1;
    }

    TColor color(std::int32_t n) { return board.cell(n).Color; }
    const std::string &text(std::int32_t n) { return board.cell(n).Text; }

    TCrossword crossword;
    TBoardInput board;
};

TEST_F(BoardInput, StartsWithNoCurrentCell)
{
    ASSERT_EQ(board.cellCount(), 79);
    EXPECT_EQ(board.CurrentCell, 0);
    EXPECT_EQ(color(1), HighlightColor);
}

TEST_F(BoardInput, TypingALetterIntoCellOneMovesTheFocusToKeyCellTwo)
{
    EXPECT_TRUE(TypeChar(board, 1, LetterA));
    EXPECT_EQ(text(1), "\xE0");
    EXPECT_EQ(color(1), HighlightColor);
    EXPECT_EQ(board.FocusCell, 2);
    EXPECT_EQ(color(2), KeyColor);
    EXPECT_EQ(board.CurrentCell, 1);
}

TEST_F(BoardInput, TypedLetterMovesTheFocusToTheNextCellInCellOrder)
{
    const struct {
        const char *name;
        std::int32_t cell, focus;
        TColor focusColor;
    } cases[] = {
        { "LastOfRowOneToKeyCellOfRowTwo", 5, 6, KeyColor },
        { "LastOfRowEightToFirstOfRowNine", 53, 54, HighlightColor },
        { "IntoKeyCell", 11, 12, HighlightColor },
        { "LastCellWrapsToCellOne", 79, 1, HighlightColor },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const TColor typedIntoColor = color(c.cell);
        EXPECT_TRUE(TypeChar(board, c.cell, LetterYa));
        EXPECT_EQ(text(c.cell), "\xFF");
        EXPECT_EQ(color(c.cell), typedIntoColor);
        EXPECT_EQ(board.FocusCell, c.focus);
        EXPECT_EQ(color(c.focus), c.focusColor);
        EXPECT_EQ(board.CurrentCell, c.cell);
    }
}

TEST_F(BoardInput, TypingIntoACellThatHoldsALetterReplacesIt)
{
    board.cell(3).Text = "\xE1";
    EXPECT_TRUE(TypeChar(board, 3, LetterYa));
    EXPECT_EQ(text(3), "\xFF");
}

TEST_F(BoardInput, RefusedCharacterEmptiesTheCellAndStillMovesOn)
{
    const struct {
        const char *name;
        std::uint8_t ch;
    } cases[] = {
        { "Digit5", '5' }, { "CapitalA", 192 }, { "SmallYo", 184 },
        { "LatinA", 'a' }, { "Blank", ' ' },    { "Enter", 13 },
        { "CtrlV", 22 },   { "Esc", 27 },       { "Backspace", 8 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        board.cell(3) = { "\xE1", HighlightColor };
        board.cell(4) = { "", clWhite };
        board.CurrentCell = 0;
        EXPECT_FALSE(TypeChar(board, 3, c.ch)) << "nothing is entered";
        EXPECT_EQ(text(3), "");
        EXPECT_EQ(color(3), HighlightColor);
        EXPECT_EQ(board.FocusCell, 4);
        EXPECT_EQ(color(4), HighlightColor);
        EXPECT_EQ(text(4), "");
        EXPECT_EQ(board.CurrentCell, 3);
    }
}

TEST_F(BoardInput, ClickAfterTypingWhitensEmptyCellsAndKeepsLetteredOnes)
{
    TypeChar(board, 1, 242); // т
    TypeChar(board, 2, 238); // о
    TypeChar(board, 3, 237); // н
    ASSERT_EQ(board.FocusCell, 4);
    ASSERT_EQ(color(4), HighlightColor);

    ClickCell(board, 30);

    EXPECT_EQ(color(1), HighlightColor);
    EXPECT_EQ(color(2), KeyColor);
    EXPECT_EQ(color(3), HighlightColor);
    EXPECT_EQ(color(4), clWhite);
    EXPECT_EQ(color(30), HighlightColor);
    EXPECT_EQ(board.CurrentCell, 30);
    for (std::int32_t n = 5; n <= 79; ++n) {
        if (n != 30) {
            EXPECT_EQ(color(n), isKeyCell(n) ? KeyColor : clWhite) << "cell " << n;
        }
    }
}

TEST_F(BoardInput, ClickOnAKeyCellLeavesItInKeyColor)
{
    ClickCell(board, 11);
    EXPECT_EQ(board.CurrentCell, 11);
    for (std::int32_t n = 1; n <= 79; ++n)
        EXPECT_EQ(color(n), isKeyCell(n) ? KeyColor : clWhite) << "cell " << n;
}

TEST_F(BoardInput, FirstClickTurnsTheDefaultBackgroundWhite)
{
    ClickCell(board, 5);
    for (std::int32_t n = 1; n <= 79; ++n) {
        const TColor expected = n == 5 ? HighlightColor : isKeyCell(n) ? KeyColor : clWhite;
        EXPECT_EQ(color(n), expected) << "cell " << n;
    }
}

TEST_F(BoardInput, ClickNeverRecoloursACellThatHoldsText)
{
    // A letter typed into a cell reached without a highlight keeps that cell's colour.
    TypeChar(board, 40, LetterB);
    ASSERT_EQ(color(40), clWindow);
    ClickCell(board, 1);
    EXPECT_EQ(color(40), clWindow);
    EXPECT_EQ(color(41), clWhite);
}

TEST_F(BoardInput, BackspaceInAHighlightedLetteredCellLeavesItHighlightedUntilTheNextClick)
{
    ClickCell(board, 3);
    TypeChar(board, 3, LetterA);
    ClickCell(board, 3);
    ASSERT_EQ(text(3), "\xE0");
    ASSERT_EQ(color(3), HighlightColor);

    EXPECT_FALSE(TypeChar(board, 3, 8));
    EXPECT_EQ(text(3), "");
    EXPECT_EQ(color(3), HighlightColor);
    EXPECT_EQ(color(4), HighlightColor);

    ClickCell(board, 10);
    EXPECT_EQ(color(3), clWhite);
    EXPECT_EQ(color(4), clWhite);
    EXPECT_EQ(color(10), HighlightColor);
}

} // namespace
