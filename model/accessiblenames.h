// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// accessiblenames.h: the short names that a screen reader reads for the board's cells and
// marks, in code page 1251.
#pragma once

#include "puzzle.h"

#include <cstdint>
#include <string>
#include <string_view>

// "1 буква", "3 буквы", "8 букв", "11 букв", "21 буква": the count with the noun in the
// form that Russian takes after it.
std::string LetterCount(std::int32_t count);

// The first cell of a row names the row, its length and its clue:
// "3 по горизонтали, 8 букв: Сумма длин всех сторон многоугольника."; every other cell
// only its place in the row, "буква 2", since its text is read with it.
std::string CellAccessibleName(const TCrossword &crossword, std::int32_t n);

// A row's mark, read while it is shown: "строка 3 решена".
std::string MarkAccessibleName(int k);

// The main window's name, the first thing read when the crossword starts: its title as one
// phrase, a run of blanks read as one and none just inside quotation marks, so that
// 'Кроссворд "  Тамбирелла"' reads «Кроссворд "Тамбирелла"».
std::string WindowAccessibleName(std::string_view title);
