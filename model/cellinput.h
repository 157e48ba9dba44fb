// cellinput.h: the rules of the letter cells: what a cell accepts, where the focus goes
// next, and how the cells' colours change.
#pragma once

#include "colors.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint8_t BackspaceChar = 8;

// Backspace and the 32 letters а..я; every other character is refused.
constexpr bool IsCellChar(std::uint8_t ch)
{
    return ch == BackspaceChar || ch >= 224;
}

// The cell after n in cell order; after the last cell comes cell 1.
constexpr std::int32_t NextCell(std::int32_t n, std::int32_t CellCount)
{
    return n < CellCount ? n + 1 : 1;
}

// The colour a cell takes when it is highlighted: a key cell keeps its own.
constexpr TColor HighlightedColor(TColor current)
{
    return current == KeyColor ? current : HighlightColor;
}

// The colour a click gives to a cell other than the clicked one: every empty cell
// outside the key column turns white.
constexpr TColor ColorAfterClick(TColor current, bool isEmpty)
{
    return isEmpty && current != KeyColor ? clWhite : current;
}

struct TCellState {
    std::string Text;
    TColor Color = clWindow;
};

// The cells' texts and colours, CurrentCell and the focused cell (0: elsewhere),
// without any window. Cells[n - 1] is cell n.
struct TBoardInput {
    std::vector<TCellState> Cells;
    std::int32_t CurrentCell = 0;
    std::int32_t FocusCell = 0;

    std::int32_t cellCount() const { return std::int32_t(Cells.size()); }
    TCellState &cell(std::int32_t n) { return Cells[std::size_t(n - 1)]; }
};

void HighlightCell(TBoardInput &board, std::int32_t n);
void ClickCell(TBoardInput &board, std::int32_t n);
// A character typed into cell n; returns whether it was entered into the cell.
bool TypeChar(TBoardInput &board, std::int32_t n, std::uint8_t ch);
