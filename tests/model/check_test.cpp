// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// check_test.cpp: the check of the typed letters against the answers, and the hint.
#include "check.h"
#include "cp1251.h"
#include "puzzle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The answers of the built-in puzzle, written out here so that a wrong definition cannot
// hide behind a check that reads it.
const cp1251::Text Solution[] = {
    u8"тонна",     u8"куб",     u8"периметр", u8"радиус",           u8"сложение",
    u8"уравнение", u8"миллион", u8"стороны",  u8"переместительный", u8"правильная",
};

// One letter per cell for the first `slots` rows.
Texts solvedCells(int slots = SlotCount)
{
    // The letters are laid out row after row, so index n - 1 holds cell n. Ten slots give 79 texts
    // and nine give 69.
    Texts texts;
    for (int k = 0; k < slots; ++k) {
        // In the code page each letter is one byte, so each char makes one cell.
        for (char letter : Solution[k].view())
            texts.push_back(std::string(1, letter));
    }
    return texts;
}

// A text of the code page, from UTF-8 source.
std::string text(const cp1251::Text &t)
{
    return t.str();
}

class BuiltInCheck : public testing::Test {
protected:
    // The definition is left as a new TCrossword has it, and the tests below count on that being
    // the built-in puzzle. Each test gets a fresh fixture, so the counts are derived anew.
    void SetUp() override { DeriveCounts(crossword); }
    TCrossword crossword;
};

// A present row with nothing typed counts as wrong, not as absent. The message stays empty as long
// as the board is not complete.
TEST_F(BuiltInCheck, EmptyBoardHasEveryRowWrong)
{
    const TCheckResult result = CheckBoard(crossword, Texts(79), 0);
    for (int k = 1; k <= SlotCount; ++k)
        EXPECT_EQ(result.State[k], wsWrong) << "slot " << k;
    EXPECT_EQ(result.Solved, 0);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.Message, "");
}

// Only whether a hint was used matters, not how many: 1 and 5 give the same message.
TEST_F(BuiltInCheck, SolvedBoardIsCompleteWithPraiseDependingOnHints)
{
    const struct {
        std::int32_t hintCount;
        cp1251::Text message;
    } cases[] = {
        { 0, u8"Отлично!" },
        { 1, u8"С подсказкой и я бы сумел!" },
        { 5, u8"С подсказкой и я бы сумел!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.hintCount) + " hints");
        const TCheckResult result = CheckBoard(crossword, solvedCells(), c.hintCount);
        for (int k = 1; k <= SlotCount; ++k)
            EXPECT_EQ(result.State[k], wsRight) << "slot " << k;
        EXPECT_EQ(result.Solved, 10);
        EXPECT_TRUE(result.Complete);
        EXPECT_EQ(result.Message, text(c.message));
    }
}

// One change to a solved board and the state it must leave in one row. The index is the cell
// number less one, so t[60] is cell 61, in slot 9, and t[78] is cell 79, the last of slot 10.
struct RowCase {
    const char *name;
    std::function<void(Texts &)> change; // applied to a solved board
    int slot;
    TWordState expected;
};

// A row is judged by its cells joined in order, not cell by cell. A letter may therefore sit in a
// neighbouring cell, but one missing, added or different byte makes the row wrong, a blank or a
// capital included.
const RowCase RowCases[] = {
    { "FirstCellHoldingTwoLettersMakesUpForAnEmptySecond",
      [](Texts &t) {
          // Cells 1 to 5 now hold "то", "", "н", "н", "а", which still join to "тонна".
          t[0] = text(u8"то");
          t[1] = "";
      },
      1, wsRight },
    { "LettersMayShiftBetweenCellsOfTheRow",
      [](Texts &t) {
          // Cells 6 to 8 now hold "", "к", "уб", which join to "куб" although no cell holds its
          // own letter.
          t[5] = "";
          t[7] = text(u8"уб");
          t[6] = text(u8"к");
      },
      2, wsRight },
    { "OneEmptyCell", [](Texts &t) { t[2] = ""; }, 1, wsWrong },
    { "ExtraLetterInFirstCell", [](Texts &t) { t[0] = text(u8"тт"); }, 1, wsWrong },
    { "ExtraLetterInMiddleCell", [](Texts &t) { t[60] = text(u8"тт"); }, 9, wsWrong },
    { "ExtraLetterInLastCell", [](Texts &t) { t[78] = text(u8"яя"); }, 10, wsWrong },
    { "TrailingBlank", [](Texts &t) { t[78] = text(u8"я "); }, 10, wsWrong },
    { "OneCapitalLetter", [](Texts &t) { t[5] = text(u8"К"); }, 2, wsWrong },
    { "WrongLetter", [](Texts &t) { t[30] = text(u8"ю"); }, 6, wsWrong },
};

TEST_F(BuiltInCheck, RowIsRightExactlyWhenItsCellsTogetherSpellTheAnswer)
{
    for (const RowCase &c : RowCases) {
        SCOPED_TRACE(c.name);
        Texts texts = solvedCells();
        c.change(texts);
        const TCheckResult result = CheckBoard(crossword, texts, 0);
        EXPECT_EQ(result.State[c.slot], c.expected);
        // A change in one row must leave the other nine right, so a letter too many must not push
        // the letters of later rows out of place.
        for (int k = 1; k <= SlotCount; ++k) {
            if (k != c.slot) {
                EXPECT_EQ(result.State[k], wsRight) << "slot " << k;
            }
        }
        const bool right = c.expected == wsRight;
        EXPECT_EQ(result.Solved, right ? 10 : 9);
        EXPECT_EQ(result.Complete, right);
        EXPECT_EQ(result.Message, right ? text(u8"Отлично!") : "");
    }
}

TEST(Check, AbsentSlotIsNeitherReadNorCounted)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[10] = {};
    TCrossword crossword;
    // The crossword keeps a pointer to the local copy, which has to live as long as the crossword
    // is used.
    crossword.Definition = &definition;
    DeriveCounts(crossword);

    // Exactly the cells of the nine present rows: reading a tenth row would run past them.
    const TCheckResult solved = CheckBoard(crossword, solvedCells(9), 0);
    EXPECT_EQ(solved.State[10], wsAbsent);
    EXPECT_EQ(solved.Solved, 9);
    // Complete compares with the rows that are present, so nine solved rows are enough here.
    EXPECT_TRUE(solved.Complete);
    EXPECT_EQ(solved.Message, text(u8"Отлично!"));

    // The nine rows left have 79 - 10 = 69 cells. An empty present row is wrong while the absent
    // one stays absent, so the two states do not mix.
    const TCheckResult empty = CheckBoard(crossword, Texts(69), 0);
    EXPECT_EQ(empty.State[10], wsAbsent);
    EXPECT_EQ(empty.State[9], wsWrong);
    EXPECT_FALSE(empty.Complete);
}

TEST_F(BuiltInCheck, HintGivesTheAnswerOfTheRowHoldingTheCell)
{
    const struct {
        // The ranges join without a gap from 1 to 79, so each cell of the board is asked once, the
        // first and last of each row included.
        std::int32_t first, last;
        cp1251::Text answer;
    } rows[] = {
        { 1, 5, u8"тонна" },        { 6, 8, u8"куб" },        { 9, 16, u8"периметр" },
        { 17, 22, u8"радиус" },     { 23, 30, u8"сложение" }, { 31, 39, u8"уравнение" },
        { 40, 46, u8"миллион" },    { 47, 53, u8"стороны" },  { 54, 69, u8"переместительный" },
        { 70, 79, u8"правильная" },
    };
    for (const auto &row : rows) {
        for (std::int32_t n = row.first; n <= row.last; ++n)
            EXPECT_EQ(HintAnswer(crossword, n), text(row.answer)) << "cell " << n;
    }
}

// The two sides differ: any number below 1 gives the answer of slot 1, any number above 79 an
// empty text. Zero matters most, being the value of CurrentCell before any input.
TEST_F(BuiltInCheck, HintOutsideTheCellsGivesSlotOneBelowAndNothingAbove)
{
    const struct {
        std::int32_t cell;
        cp1251::Text answer;
    } cases[] = {
        { 0, u8"тонна" }, // no cell named yet
        { -1, u8"тонна" }, { -1000, u8"тонна" }, { 80, u8"" }, { 150, u8"" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HintAnswer(crossword, c.cell), text(c.answer)) << "cell " << c.cell;
}

// The limit follows the present rows. Cell 70 starts slot 10 in the full puzzle, but without that
// slot the cells end at 69.
TEST(Check, HintPastTheLastPresentRowGivesNothing)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[10] = {};
    TCrossword crossword;
    crossword.Definition = &definition;
    DeriveCounts(crossword);
    EXPECT_EQ(HintAnswer(crossword, 69), text(u8"переместительный"));
    EXPECT_EQ(HintAnswer(crossword, 70), "");
}

} // namespace
