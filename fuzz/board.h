// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// board.h: the built-in crossword with its counts derived, made once for every input.
#pragma once

#include "puzzle.h"

inline const TCrossword &BuiltInBoard()
{
    static const TCrossword crossword = [] {
        TCrossword c;
        DeriveCounts(c);
        return c;
    }();
    return crossword;
}
