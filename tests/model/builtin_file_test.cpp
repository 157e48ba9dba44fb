// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// builtin_file_test.cpp: the built-in puzzle file gives, byte for byte, the crossword written
// out here by hand.
#include "puzzle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The built-in crossword as a table. The letters а and в in the clues of slots 5 and 9 are
// Cyrillic; the clue of slot 10 has no full stop.
constexpr TCrosswordDefinition Expected = {
    .Title = u8"Кроссворд \"  Тамбирелла\"",
    .Credit = u8"Кроссворд к уроку математики, 5 класс",
    .Words = { {
        { u8"тонна", u8"Единица масс, равная 1000 кг.", 6 },
        { u8"куб", u8"Прямоугольный параллелепипед, у которого все ребра равны.", 7 },
        { u8"периметр", u8"Сумма длин всех сторон многоугольника.", 5 },
        { u8"радиус", u8"Отрезок, соединяющий центр окружности и любую точку на ней.", 3 },
        { u8"сложение", u8"Оперрация а+в.", 4 },
        { u8"уравнение", u8"Равенство, содержащее неизвестное.", 3 },
        { u8"миллион", u8"Единица с шестью нулями.", 2 },
        { u8"стороны", u8"Название отрезков, из которых состоит треугольник.", 7 },
        { u8"переместительный", u8"Закон сложения: а + в = в + а.", 0 },
        { u8"правильная", u8"Дробь, у которой числитель меньше знаменателя", 1 },
    } },
    .KeyColumn = 8,
};

TEST(BuiltInFile, GivesTheCrosswordByteForByte)
{
    EXPECT_EQ(BuiltInCrossword.Title.view(), Expected.Title.view());
    EXPECT_EQ(BuiltInCrossword.Credit.view(), Expected.Credit.view());
    EXPECT_EQ(BuiltInCrossword.KeyColumn, Expected.KeyColumn);
    for (int k = 1; k <= SlotCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(BuiltInCrossword.Words[k].Answer.view(), Expected.Words[k].Answer.view());
        EXPECT_EQ(BuiltInCrossword.Words[k].Clue.view(), Expected.Words[k].Clue.view());
        EXPECT_EQ(BuiltInCrossword.Words[k].Shift, Expected.Words[k].Shift);
    }
}

} // namespace
