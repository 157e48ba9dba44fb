// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// boardlayout.h: where the letter cells, number labels and marks of the board stand.
#pragma once

#include "colors.h"
#include "puzzle.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::int32_t DisplayWidth = 1024;
constexpr std::int32_t DisplayHeight = 768;
constexpr std::int32_t ButtonTop = 695;
constexpr std::int32_t CellWidth = 30;
constexpr std::int32_t CellPitch = 31;

struct TCellLayout {
    std::int32_t Number = 0;
    std::int32_t Slot = 0;
    std::int32_t Position = 0; // of its letter in the slot's answer, from 1
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = CellWidth;
    TColor Color = clWindow;
};

struct TRowLayout {
    std::string ClueLine; // "k. " and the clue, or empty
    bool LabelHidden = false;
    std::int32_t LabelLeft = 0;
    // An absent slot has no tops: its label and mark stay where the window puts them.
    bool HasTops = false;
    std::int32_t LabelTop = 0;
    std::int32_t MarkTop = 0;
};

struct TBoardLayout {
    std::int32_t GridColumns = 1;
    std::int32_t GridLeft = 0;
    std::int32_t GridTop = 0;
    std::vector<TCellLayout> Cells; // cell n at index n - 1
    OneBased<TRowLayout, SlotCount> Rows;
};

// A shown mark stands this far left of its row's number label; the label "10." is wider.
constexpr std::int32_t MarkGap(int k)
{
    return k == 10 ? 30 : 20;
}

// Halves an integer, an exact half going to the even neighbour.
constexpr std::int32_t HalfToEven(std::int32_t x)
{
    const std::int32_t floor = x >= 0 ? x / 2 : -((-x + 1) / 2);
    if (x - 2 * floor == 0)
        return floor;
    return floor % 2 == 0 ? floor : floor + 1;
}

// Needs the counts of DeriveCounts.
TBoardLayout ComputeBoardLayout(const TCrossword &crossword, std::int32_t FormWidth);
