// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// accessiblenames_test.cpp: the names that a screen reader reads for the cells and the marks.
#include "accessiblenames.h"
#include "cp1251.h"
#include "puzzle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows of 1, 3, 8, 16 and 21 letters, for every form the count of letters takes; the clue
// of row 4 has no full stop and keeps none.
constexpr TCrosswordDefinition Rows = {
    .Title = u8"Проба",
    .Credit = u8"",
    .Words = { {
        { u8"я", u8"Последняя буква.", 0 },
        { u8"куб", u8"Тело с шестью равными гранями.", 0 },
        { u8"периметр", u8"Сумма длин всех сторон многоугольника.", 0 },
        { u8"переместительный", u8"Закон сложения: а + в = в + а", 0 },
        { u8"абвгдежзийклмнопрстуф", u8"Начало алфавита.", 0 },
    } },
    .KeyColumn = 1,
};

// Five rows give 1 + 3 + 8 + 16 + 21 = 49 cells, numbered straight through, so the rows start at
// cells 1, 2, 5, 13 and 29. A name gives the place within the row, not the cell number: cell 12 is
// letter 8 of the row that starts at cell 5.
TEST(AccessibleNames, FirstCellOfARowSaysTheRowItsLengthAndClueOtherCellsTheirPlace)
{
    TCrossword crossword;
    crossword.Definition = &Rows;
    // The counts come from the definition, so the pointer must be set first; the row and place of
    // a cell follow from them.
    DeriveCounts(crossword);
    const struct {
        std::int32_t cell;
        std::u16string name;
    } cases[] = {
        { 1, u"1 по горизонтали, 1 буква: Последняя буква." },
        { 2, u"2 по горизонтали, 3 буквы: Тело с шестью равными гранями." },
        { 3, u"буква 2" },
        { 4, u"буква 3" },
        { 5, u"3 по горизонтали, 8 букв: Сумма длин всех сторон многоугольника." },
        { 12, u"буква 8" },
        { 13, u"4 по горизонтали, 16 букв: Закон сложения: а + в = в + а" },
        { 29, u"5 по горизонтали, 21 буква: Начало алфавита." },
        { 30, u"буква 2" },
        { 49, u"буква 21" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(cp1251::Decode(CellAccessibleName(crossword, c.cell)), c.name);
    }
}

// The last digit picks the form: 1 takes буква, 2 to 4 take буквы, the rest take букв. Counts
// ending in 11 to 14 take букв whatever their last digit, which 111 and 112 check beyond the first
// hundred, while 101 and 122 follow the last digit again.
TEST(AccessibleNames, LetterCountTakesTheRussianPluralForm)
{
    const struct {
        std::int32_t count;
        std::u16string text;
    } cases[] = {
        { 1, u"1 буква" },     { 2, u"2 буквы" },    { 4, u"4 буквы" },    { 5, u"5 букв" },
        { 10, u"10 букв" },    { 11, u"11 букв" },   { 12, u"12 букв" },   { 14, u"14 букв" },
        { 20, u"20 букв" },    { 21, u"21 буква" },  { 22, u"22 буквы" },  { 25, u"25 букв" },
        { 101, u"101 буква" }, { 111, u"111 букв" }, { 112, u"112 букв" }, { 122, u"122 буквы" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " letters");
        EXPECT_EQ(cp1251::Decode(LetterCount(c.count)), c.text);
    }
}

TEST(AccessibleNames, MarkSaysItsRowIsSolved)
{
    EXPECT_EQ(cp1251::Decode(MarkAccessibleName(3)), u"строка 3 решена");
    EXPECT_EQ(cp1251::Decode(MarkAccessibleName(10)), u"строка 10 решена");
}

// Runs of blanks and tabs become one blank, blanks at the ends go, and so do those just inside
// quotation marks. A straight quote looks the same opening or closing, so the two must be told
// apart: the blank between "А" and "Б" follows a closing quote and stays.
TEST(AccessibleNames, WindowNameReadsTheTitleAsOnePhrase)
{
    const struct {
        std::u16string title;
        std::u16string name;
    } cases[] = {
        { u"Кроссворд \"  Тамбирелла\"", u"Кроссворд \"Тамбирелла\"" },
        { u"  Геометрия\t ", u"Геометрия" },
        { u"Кроссворд   для  5 класса", u"Кроссворд для 5 класса" },
        { u"« Весна » и \" Лето \"", u"«Весна» и \"Лето\"" },
        { u"\"А\" \"Б\"", u"\"А\" \"Б\"" },
        { u"", u"" },
    };
    for (const auto &c : cases) {
        // A title that the code page cannot hold would make value() throw and fail the test here.
        const std::string title = cp1251::Encode(c.title).value();
        SCOPED_TRACE(title);
        EXPECT_EQ(cp1251::Decode(WindowAccessibleName(title)), c.name);
    }
}

} // namespace
