// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// check_board.cpp: CheckBoard on any cell texts. A row is right exactly when its cells, joined,
// spell its answer; each row's state depends on its own cells alone; the counts and the closing
// message follow the states.
#include "board.h"
#include "require.h"

#include "check.h"
#include "texts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The letter that cell n takes in the solution, from the definition itself.
char SolutionLetter(std::int32_t n)
{
    for (int k = 1; k <= SlotCount; ++k) {
        const auto answer = BuiltInCrossword.Words[k].Answer.view();
        if (n <= std::int32_t(answer.size()))
            return answer[std::size_t(n - 1)];
        n -= std::int32_t(answer.size());
    }
    return 0;
}

std::string Joined(const std::vector<std::string> &texts, int k)
{
    std::string joined;
    const std::int32_t first = BuiltInBoard().FirstCell(k);
    for (std::int32_t n = first; n < first + BuiltInBoard().WordLen[k]; ++n)
        joined += texts[std::size_t(n - 1)];
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const TCrossword &crossword = BuiltInBoard();
    const auto hints = input.ConsumeIntegral<std::int32_t>();

    // Each cell holds its solution letter, nothing, or any bytes, so that rows come out right
    // as well as wrong.
    std::vector<std::string> texts(std::size_t(crossword.CellCount));
    for (std::int32_t n = 1; n <= crossword.CellCount; ++n) {
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
        case 1:
            texts[std::size_t(n - 1)] = std::string(1, SolutionLetter(n));
            break;
        case 2:
            break;
        default:
            texts[std::size_t(n - 1)] = input.ConsumeRandomLengthString(4);
            break;
        }
    }

    const TCheckResult result = CheckBoard(crossword, texts, hints);
    int right = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        if (!crossword.IsPresent(k)) {
            REQUIRE(result.State[k] == wsAbsent);
            continue;
        }
        const bool spelt = Joined(texts, k) == crossword.Word(k).Answer.view();
        REQUIRE(result.State[k] == (spelt ? wsRight : wsWrong));
        right += spelt ? 1 : 0;
    }
    REQUIRE(result.Solved == right);
    REQUIRE(result.Complete == (right == crossword.WordCount));
    if (!result.Complete)
        REQUIRE(result.Message.empty());
    else
        REQUIRE(result.Message == (hints == 0 ? texts::Praise : texts::PraiseAfterHint).str());

    // A row's letters may stand in any of its cells: all of them in its first cell give the
    // same state. The other rows' cells are emptied meanwhile, which must not matter to it.
    const int k = 1 + input.ConsumeIntegralInRange(0, crossword.WordCount - 1);
    std::vector<std::string> moved(texts.size());
    moved[std::size_t(crossword.FirstCell(k) - 1)] = Joined(texts, k);
    const TCheckResult again = CheckBoard(crossword, moved, hints);
    REQUIRE(again.State[k] == result.State[k]);
    return 0;
}
