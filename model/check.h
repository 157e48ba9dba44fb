// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// check.h: which rows hold their word, whether the crossword is solved, and the hint.
#pragma once

#include "puzzle.h"

#include <cstdint>
#include <string>
#include <vector>

enum TWordState { wsAbsent, wsWrong, wsRight };

struct TCheckResult {
    OneBased<TWordState, SlotCount> State {};
    std::int32_t Solved = 0;
    bool Complete = false;
    std::string Message; // the closing text when Complete, else empty
};

// CellTexts[n - 1] is the text of cell n; only the cells of present slots are read.
TCheckResult CheckBoard(const TCrossword &crossword, const std::vector<std::string> &CellTexts,
                        std::int32_t HintCount);

// The answer of the row that holds cell n. The test for slot 1 has no lower bound, so
// 0 names slot 1; a number above CellCount names no row and gives the empty text.
std::string HintAnswer(const TCrossword &crossword, std::int32_t n);
