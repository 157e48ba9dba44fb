// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// broken_definition.cpp: a crossword definition that breaks the rule BROKEN_RULE names. It
// must not compile; expect_compile_error.cmake checks that the compiler names the rule.
#include "puzzle.h"

namespace {

constexpr TCrosswordWord Word(cp1251::Text answer, cp1251::Text clue, int shift)
{
    return { answer, clue, shift };
}

constexpr TCrosswordWord Long = Word(u8"абвгдежзийклмноп", u8"шестнадцать букв", 0);

constexpr TCrosswordDefinition Definition = {
    .Title = u8"Сломанный кроссворд",
#if BROKEN_RULE == 1
    .Words = { {} },
#elif BROKEN_RULE == 2
    .Words = { { {}, Word(u8"аб", u8"подсказка", 0) } },
#elif BROKEN_RULE == 3
    .Words = { { Word(u8"аб", u8"", 0) } },
#elif BROKEN_RULE == 4
    .Words = { { Word(u8"аб", u8"подсказка", -1) } },
#elif BROKEN_RULE == 5
    .Words = { { Word(u8"аб", u8"подсказка", 0), Word(u8"вг", u8"подсказка", 3) } },
#elif BROKEN_RULE == 6
    .Words = { { Long, Long, Long, Long, Long, Long, Long, Long, Long, Long } },
#elif BROKEN_RULE == 7
    .Words = { { Word(u8"Аб", u8"подсказка", 0) } },
#else
#error "BROKEN_RULE must name a rule from 1 to 7"
#endif
    .KeyColumn = 1,
};

} // namespace

static_assert(TCheckedDefinition<Definition>::Valid);
