// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzle_test.cpp: the built-in crossword, its counts and cell numbering, and its rules.
#include "cp1251.h"
#include "puzzle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result points at the definition passed in, which must outlive it; a temporary would leave
// the pointer dangling.
TCrossword derived(const TCrosswordDefinition &definition)
{
    TCrossword crossword;
    crossword.Definition = &definition;
    DeriveCounts(crossword);
    return crossword;
}

std::u16string decoded(const cp1251::Text &text)
{
    return cp1251::Decode(text.view());
}

// What one slot must show. Cells are numbered through the rows, so firstCell is one more than the
// letters of all earlier slots: for slot 3, 5 + 3 + 1 = 9.
struct SlotCase {
    int slot;
    std::u16string answer;
    std::int32_t shift;
    std::int32_t wordLen;
    std::int32_t firstCell;
    // Used only as the end of the loop over the row's cells; it equals firstCell + wordLen - 1.
    std::int32_t lastCell;
    // The place in the word of the letter in the key column, KeyColumn - shift: for slot 3, 8 - 5
    // = 3.
    std::int32_t keyPosition;
    // The board-wide number of that letter, firstCell + keyPosition - 1: for slot 3, 9 + 3 - 1 =
    // 11.
    std::int32_t keyCell;
    std::u16string clue;
};

// The table of the built-in puzzle, slot by slot.
const SlotCase BuiltInSlots[] = {
    { 1, u"тонна", 6, 5, 1, 5, 2, 2, u"Единица масс, равная 1000 кг." },
    { 2, u"куб", 7, 3, 6, 8, 1, 6, u"Прямоугольный параллелепипед, у которого все ребра равны." },
    { 3, u"периметр", 5, 8, 9, 16, 3, 11, u"Сумма длин всех сторон многоугольника." },
    { 4, u"радиус", 3, 6, 17, 22, 5, 21,
      u"Отрезок, соединяющий центр окружности и любую точку на ней." },
    { 5, u"сложение", 4, 8, 23, 30, 4, 26, u"Оперрация \u0430+\u0432." },
    { 6, u"уравнение", 3, 9, 31, 39, 5, 35, u"Равенство, содержащее неизвестное." },
    { 7, u"миллион", 2, 7, 40, 46, 6, 45, u"Единица с шестью нулями." },
    { 8, u"стороны", 7, 7, 47, 53, 1, 47, u"Название отрезков, из которых состоит треугольник." },
    { 9, u"переместительный", 0, 16, 54, 69, 8, 61,
      u"Закон сложения: \u0430 + \u0432 = \u0432 + \u0430." },
    { 10, u"правильная", 1, 10, 70, 79, 7, 76, u"Дробь, у которой числитель меньше знаменателя" },
};

class BuiltInSlot : public testing::TestWithParam<SlotCase> { };

TEST_P(BuiltInSlot, HasItsDefinitionAndCellRange)
{
    const SlotCase &c = GetParam();
    const TCrossword crossword = derived(BuiltInCrossword);
    const TCrosswordWord &word = BuiltInCrossword.Words[c.slot];

    EXPECT_EQ(decoded(word.Answer), c.answer);
    EXPECT_EQ(decoded(word.Clue), c.clue);
    EXPECT_EQ(word.Shift, c.shift);
    EXPECT_EQ(crossword.WordLen[c.slot], c.wordLen);
    EXPECT_EQ(crossword.FirstCell(c.slot), c.firstCell);
    EXPECT_EQ(crossword.KeyPosition(c.slot), c.keyPosition);
    EXPECT_EQ(crossword.KeyCell(c.slot), c.keyCell);
    // Going through both ends of the range catches a border that is off by one, where a cell would
    // fall to the neighbouring slot.
    for (std::int32_t n = c.firstCell; n <= c.lastCell; ++n)
        EXPECT_EQ(crossword.SlotOfCell(n), c.slot) << "cell " << n;
}

// The generator names each case after its slot, so that a failure shows Slot7 rather than an index
// counted from 0. GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Puzzle, BuiltInSlot, testing::ValuesIn(BuiltInSlots),
                         [](const testing::TestParamInfo<SlotCase> &info) {
                             return "Slot" + std::to_string(info.param.slot);
                         });

TEST(Puzzle, BuiltInCountsTenWordsAndSeventyNineCells)
{
    const TCrossword crossword = derived(BuiltInCrossword);
    EXPECT_EQ(BuiltInCrossword.KeyColumn, 8);
    EXPECT_EQ(crossword.WordCount, 10);
    EXPECT_EQ(crossword.CellCount, 79);
}

// Both slots have shift 7, one less than the key column, so their words begin in it.
TEST(Puzzle, SlotWhoseKeyLetterIsItsFirstHasKeyCellEqualToFirstCell)
{
    const TCrossword crossword = derived(BuiltInCrossword);
    for (int slot : { 2, 8 }) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(crossword.KeyPosition(slot), 1);
        EXPECT_EQ(crossword.KeyCell(slot), crossword.FirstCell(slot));
    }
}

// A word covers the columns from shift + 1 to shift + length. This is the row that makes the grid
// 16 columns wide.
TEST(Puzzle, SlotNineSpansColumnsOneToSixteen)
{
    const TCrossword crossword = derived(BuiltInCrossword);
    const std::int32_t shift = BuiltInCrossword.Words[9].Shift;
    EXPECT_EQ(shift + 1, 1);
    EXPECT_EQ(shift + crossword.WordLen[9], 16);
}

TEST(Puzzle, AbsentLastSlotHasNoCellsAndIsNotCounted)
{
    TCrosswordDefinition definition = BuiltInCrossword;
    definition.Words[10] = {};
    const TCrossword crossword = derived(definition);

    EXPECT_EQ(crossword.WordLen[10], 0);
    EXPECT_EQ(crossword.WordCount, 9);
    // The lengths of slots 1 to 9, 69 in all; the absent slot adds nothing.
    EXPECT_EQ(crossword.CellCount, 5 + 3 + 8 + 6 + 8 + 9 + 7 + 7 + 16);
    for (std::int32_t n = 1; n <= crossword.CellCount; ++n)
        EXPECT_NE(crossword.SlotOfCell(n), 10) << "cell " << n;
    // The last cell now belongs to slot 9, the last slot present.
    EXPECT_EQ(crossword.SlotOfCell(69), 9);
}

// Cells are numbered from 1, so 0 can stand for no cell.
TEST(Puzzle, NoCellIsNamedBeforeAnyInput)
{
    const TCrossword crossword = derived(BuiltInCrossword);
    EXPECT_EQ(crossword.CurrentCell, 0);
    EXPECT_EQ(crossword.SolvedCount, 0);
    EXPECT_EQ(crossword.HintCount, 0);
}

// The 24 bytes are 9 for the first word, a blank, a quote, two blanks, 10 for the name and the
// closing quote. The title keeps both inner blanks; it is WindowAccessibleName that takes them out
// for the screen reader.
TEST(Puzzle, TitleIsTwentyFourBytesWithTwoBlanksAfterTheOpeningQuote)
{
    const cp1251::Text &title = BuiltInCrossword.Title;
    EXPECT_EQ(title.length(), 24);
    EXPECT_EQ(decoded(title), u"Кроссворд \"  Тамбирелла\"");
    // Index 9 is the blank after the nine letters of the first word, so the four bytes are that
    // blank, the quote and the two blanks.
    EXPECT_EQ(title.view().substr(9, 4), " \"  ");
    EXPECT_EQ(title.view().back(), '"');
}

// Latin a looks like Cyrillic а on the screen, so only the bytes can tell them apart.
TEST(Puzzle, CluesOfSlotsFiveAndNineUseCyrillicLettersOnly)
{
    for (int slot : { 5, 9 }) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::string_view clue = BuiltInCrossword.Words[slot].Clue.view();
        EXPECT_NE(clue.find("\xE0"), std::string_view::npos) << "no Cyrillic а (224)";
        EXPECT_NE(clue.find("\xE2"), std::string_view::npos) << "no Cyrillic в (226)";
        for (char byte : clue) {
            // Cyrillic bytes lie above 127. As a signed char they are negative, as an unsigned one
            // greater than 'z', so they fall outside both ranges either way.
            const bool latin = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
            EXPECT_FALSE(latin) << "Latin letter '" << byte << "'";
        }
    }
}

TEST(Puzzle, OnlyTheLastClueLacksAFullStop)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::string_view clue = BuiltInCrossword.Words[slot].Clue.view();
        // Calling back() on an empty view is undefined, so an empty clue has to stop the test
        // first.
        ASSERT_FALSE(clue.empty());
        EXPECT_EQ(clue.back() == '.', slot != 10);
    }
}

// A small valid definition that each case below breaks in one way only: key column 2,
// two rows whose second letter stands in it.
constexpr TCrosswordDefinition validDefinition()
{
    TCrosswordDefinition d;
    d.Title = u8"Проба";
    d.KeyColumn = 2;
    // This row covers columns 1 to 3 and the next one columns 2 to 4, so key column 2 meets б in
    // the first and г in the second.
    d.Words[1] = { u8"абв", u8"Первое.", 0 };
    d.Words[2] = { u8"где", u8"Второе.", 1 };
    return d;
}

// The definition comes in by value, so the caller's stays as it was and calls can be nested to
// change several things.
constexpr TCrosswordDefinition withSlot(TCrosswordDefinition d, int k, TCrosswordWord word)
{
    d.Words[k] = word;
    return d;
}

constexpr TCrosswordDefinition withKeyColumn(TCrosswordDefinition d, std::int32_t keyColumn)
{
    d.KeyColumn = keyColumn;
    return d;
}

// With both words emptied no slot is left, while the title and the key column remain.
constexpr TCrosswordDefinition noPresentSlot()
{
    return withSlot(withSlot(validDefinition(), 1, {}), 2, {});
}

// Key column 1, every slot 15 letters at shift 0: 150 cells, or 160 with 16 letters.
constexpr TCrosswordDefinition fullBoard(bool oneTooMany)
{
    TCrosswordDefinition d;
    d.KeyColumn = 1;
    for (int k = 1; k <= SlotCount; ++k) {
        // Ten rows of 15 letters make exactly 150 cells, the most that the rule allows. The longer
        // word adds one letter to each row and makes 160.
        d.Words[k] = oneTooMany ? TCrosswordWord { u8"абвгдежзийклмноп", u8"Ряд.", 0 }
                                : TCrosswordWord { u8"абвгдежзийклмно", u8"Ряд.", 0 };
    }
    return d;
}

// A key column of 0 with every row shifted by -1 keeps every row crossing it.
constexpr TCrosswordDefinition keyColumnZero()
{
    // Both rows then cover columns 0 to 2, so column 0 meets their first letters and only the rule
    // on shifts is broken.
    return withSlot(withSlot(withKeyColumn(validDefinition(), 0), 1, { u8"абв", u8"Первое.", -1 }),
                    2, { u8"где", u8"Второе.", -1 });
}

// These two are decided while compiling, which proves that BrokenRule can run there, as a check in
// a static_assert needs.
static_assert(BrokenRule(noPresentSlot()) == TPuzzleRule::SomeSlotPresent);
static_assert(BrokenRule(validDefinition()) == TPuzzleRule::None);

struct RuleCase {
    const char *name;
    TCrosswordDefinition definition;
    // The rule that BrokenRule must return, or None. It returns a single rule even where a
    // definition breaks more than one.
    TPuzzleRule expected;
};

// The cases stand close to the limits. At key column 2, a shift of 2 starts a row in column 3, one
// too far right, and a single letter at shift 0 ends in column 1, one too far left. The answers
// with ё, a capital, a Latin letter, a blank or a hyphen keep their three letters or signs, so the
// other rules still hold.
const RuleCase RuleCases[] = {
    { "ValidDefinitionBreaksNothing", validDefinition(), TPuzzleRule::None },
    { "BuiltInBreaksNothing", BuiltInCrossword, TPuzzleRule::None },
    { "NoPresentSlot", noPresentSlot(), TPuzzleRule::SomeSlotPresent },
    { "AbsentSlotBeforePresentOne", withSlot(validDefinition(), 1, {}),
      TPuzzleRule::PresentSlotsFirst },
    { "PresentSlotWithoutClue", withSlot(validDefinition(), 2, { u8"где", u8"", 1 }),
      TPuzzleRule::ClueWithAnswer },
    { "AbsentSlotWithClue", withSlot(validDefinition(), 3, { u8"", u8"Лишнее.", 0 }),
      TPuzzleRule::ClueWithAnswer },
    { "NegativeShift",
      withSlot(withKeyColumn(validDefinition(), 1), 2, { u8"где", u8"Второе.", -1 }),
      TPuzzleRule::NonNegativeShifts },
    { "KeyColumnZero", keyColumnZero(), TPuzzleRule::NonNegativeShifts },
    // With no negative shift, a key column of 0 leaves every row outside it as well; the
    // earlier rule is named.
    { "KeyColumnZeroWithRowsAtShiftZero",
      withSlot(withKeyColumn(validDefinition(), 0), 2, { u8"где", u8"Второе.", 0 }),
      TPuzzleRule::NonNegativeShifts },
    { "RowStartingRightOfKeyColumn", withSlot(validDefinition(), 2, { u8"где", u8"Второе.", 2 }),
      TPuzzleRule::RowsCrossKeyColumn },
    { "RowEndingLeftOfKeyColumn", withSlot(validDefinition(), 2, { u8"г", u8"Второе.", 0 }),
      TPuzzleRule::RowsCrossKeyColumn },
    { "ExactlyOneHundredFiftyCells", fullBoard(false), TPuzzleRule::None },
    { "OneHundredSixtyCells", fullBoard(true), TPuzzleRule::CellsFitTable },
    { "AnswerWithYo", withSlot(validDefinition(), 1, { u8"ёлк", u8"Первое.", 0 }),
      TPuzzleRule::LowerCaseLetters },
    { "AnswerWithCapital", withSlot(validDefinition(), 1, { u8"Абв", u8"Первое.", 0 }),
      TPuzzleRule::LowerCaseLetters },
    { "AnswerWithLatinLetter", withSlot(validDefinition(), 1, { u8"аbв", u8"Первое.", 0 }),
      TPuzzleRule::LowerCaseLetters },
    { "AnswerWithBlank", withSlot(validDefinition(), 1, { u8"а в", u8"Первое.", 0 }),
      TPuzzleRule::LowerCaseLetters },
    { "AnswerWithHyphen", withSlot(validDefinition(), 1, { u8"а-в", u8"Первое.", 0 }),
      TPuzzleRule::LowerCaseLetters },
};

TEST(Puzzle, BrokenRuleNamesTheOneRuleADefinitionBreaks)
{
    for (const RuleCase &c : RuleCases) {
        SCOPED_TRACE(c.name);
        // The rules are compared as ints so that a failure prints their numbers.
        EXPECT_EQ(int(BrokenRule(c.definition)), int(c.expected));
    }
}

} // namespace
