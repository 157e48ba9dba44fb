// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// onebased.h: a fixed table indexed from 1, as slots and cells are numbered.
#pragma once

#include <cstddef>

template<typename T, int N> struct OneBased {
    T items[N] {};

    static constexpr int size() { return N; }
    constexpr T &operator[](int i) { return items[std::size_t(i - 1)]; }
    constexpr const T &operator[](int i) const { return items[std::size_t(i - 1)]; }
};
