// cellinput.cpp: a click and a typed character as transitions of the cells' state.
#include "cellinput.h"

void HighlightCell(TBoardInput &board, std::int32_t n)
{
    board.cell(n).Color = HighlightedColor(board.cell(n).Color);
}

void ClickCell(TBoardInput &board, std::int32_t n)
{
    for (auto &cell : board.Cells)
        cell.Color = ColorAfterClick(cell.Color, cell.Text.empty());
    board.CurrentCell = n;
    board.FocusCell = n;
    HighlightCell(board, board.CurrentCell);
}

bool TypeChar(TBoardInput &board, std::int32_t n, std::uint8_t ch)
{
    board.CurrentCell = n;
    board.cell(n).Text.clear();
    const bool accepted = IsCellChar(ch);
    const std::int32_t next = NextCell(board.CurrentCell, board.cellCount());
    board.FocusCell = next;
    HighlightCell(board, next);
    // Backspace reaches a cell that is already empty; a letter lands in the cell typed
    // into, although the focus has moved on.
    if (accepted && ch != BackspaceChar)
        board.cell(n).Text = std::string(1, char(ch));
    return accepted && ch != BackspaceChar;
}
