// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// check.cpp: the check of the typed letters against the answers, and the hint's choice.
#include "check.h"

#include "texts.h"

TCheckResult CheckBoard(const TCrossword &crossword, const std::vector<std::string> &CellTexts,
                        std::int32_t HintCount)
{
    TCheckResult result;
    for (int k = 1; k <= SlotCount; ++k) {
        if (!crossword.IsPresent(k)) {
            result.State[k] = wsAbsent;
            continue;
        }
        // Each cell gives its whole text, so the row is right when its cells together
        // spell the answer, whichever cell holds which letter.
        std::string joined;
        const std::int32_t first = crossword.FirstCell(k);
        for (std::int32_t n = first; n < first + crossword.WordLen[k]; ++n)
            joined += CellTexts[std::size_t(n - 1)];
        if (joined == crossword.Word(k).Answer.view()) {
            result.State[k] = wsRight;
            ++result.Solved;
        } else {
            result.State[k] = wsWrong;
        }
    }
    result.Complete = result.Solved == crossword.WordCount;
    if (result.Complete)
        result.Message = (HintCount == 0 ? texts::Praise : texts::PraiseAfterHint).str();
    return result;
}

std::string HintAnswer(const TCrossword &crossword, std::int32_t n)
{
    std::string result;
    if (n <= crossword.WordLen[1])
        result = crossword.Word(1).Answer.str();
    std::int32_t before = crossword.WordLen[1];
    for (int k = 2; k <= SlotCount; ++k) {
        if (before < n && n <= before + crossword.WordLen[k])
            result = crossword.Word(k).Answer.str();
        before += crossword.WordLen[k];
    }
    return result;
}
