// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// builtinkeycells.h: the built-in puzzle's key cells, counted by hand from its definition,
// which the model and window tests check the program's own numbering against.
#pragma once

#include <algorithm>
#include <iterator>

// One per row: the cell of the row's letter in the key column.
inline constexpr int BuiltInKeyCells[] = { 2, 6, 11, 21, 26, 35, 45, 47, 61, 76 };

constexpr bool isKeyCell(int n)
{
    return std::ranges::find(BuiltInKeyCells, n) != std::end(BuiltInKeyCells);
}
