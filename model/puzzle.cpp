// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzle.cpp: the counts and cell numbering derived from a crossword definition.
#include "puzzle.h"

// Measures each answer once into WordLen, on which the cell arithmetic rests: cells are numbered
// from 1 straight through the slots, so DeriveCounts must run before FirstCell, SlotOfCell or
// KeyCell.
void DeriveCounts(TCrossword &crossword)
{
    crossword.WordCount = 0;
    crossword.CellCount = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        if (crossword.IsPresent(k))
            ++crossword.WordCount;
        crossword.WordLen[k] = crossword.Word(k).Answer.length();
        crossword.CellCount += crossword.WordLen[k];
    }
}

std::int32_t TCrossword::FirstCell(int k) const
{
    std::int32_t first = 1;
    for (int i = 1; i < k; ++i)
        first += WordLen[i];
    return first;
}

std::int32_t TCrossword::SlotOfCell(std::int32_t n) const
{
    for (int k = 1; k <= SlotCount; ++k) {
        const std::int32_t first = FirstCell(k);
        if (WordLen[k] > 0 && n >= first && n < first + WordLen[k])
            return k;
    }
    // Reached when n is below 1 or above CellCount; 0 is no valid slot index.
    return 0;
}

std::int32_t TCrossword::KeyPosition(int k) const
{
    return Definition->KeyColumn - Word(k).Shift;
}

std::int32_t TCrossword::KeyCell(int k) const
{
    // Both terms count from 1, hence the -1: first cell 6 and key position 3 give cell 8.
    return FirstCell(k) + KeyPosition(k) - 1;
}
