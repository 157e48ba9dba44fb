// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// hint_answer.cpp: HintAnswer for any cell number. A number up to the first row's length names
// row 1 (0 and below included), a number of the board names the row that holds that cell, and a
// number beyond the board names none.
#include "board.h"
#include "require.h"

#include "check.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int32_t n = 0;
    std::memcpy(&n, data, size < sizeof n ? size : sizeof n);

    const TCrossword &crossword = BuiltInBoard();
    const std::string hint = HintAnswer(crossword, n);

    // The rows' cell ranges, counted from the definition's answers alone.
    const auto &words = BuiltInCrossword.Words;
    std::string expected;
    std::int64_t last = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        const std::int64_t first = last + 1;
        last += words[k].Answer.length();
        if ((k == 1 && n <= last) || (first <= n && n <= last))
            expected = words[k].Answer.str();
    }
    REQUIRE(hint == expected);
    if (n > last)
        REQUIRE(hint.empty());
    else
        REQUIRE(!hint.empty());
    return 0;
}
