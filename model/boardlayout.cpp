// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// boardlayout.cpp: the board's geometry, computed once from the puzzle and the window width.
#include "boardlayout.h"

TBoardLayout ComputeBoardLayout(const TCrossword &crossword, std::int32_t FormWidth)
{
    TBoardLayout layout;
    const std::int32_t keyColumn = crossword.Definition->KeyColumn;

    for (int k = 1; k <= SlotCount; ++k) {
        if (!crossword.IsPresent(k))
            continue;
        const std::int32_t lastColumn
            = crossword.WordLen[k] - (keyColumn - crossword.Word(k).Shift) + keyColumn;
        if (lastColumn > layout.GridColumns)
            layout.GridColumns = lastColumn;
    }

    // The centring term counts a 2-pixel gap between columns while the cells stand 31
    // apart, so the grid sits (columns - 1) / 2 pixels left of the window's centre.
    const std::int32_t a = layout.GridColumns;
    layout.GridLeft = HalfToEven(FormWidth - (30 * a + 2 * (a - 1)));
    layout.GridTop = HalfToEven(318 - 32 * crossword.WordCount) + 150;

    layout.Cells.reserve(std::size_t(crossword.CellCount > 0 ? crossword.CellCount : 0));
    for (std::int32_t n = 1; n <= crossword.CellCount; ++n) {
        TCellLayout cell;
        cell.Number = n;
        cell.Slot = crossword.SlotOfCell(n);
        cell.Position = n - crossword.FirstCell(cell.Slot) + 1;
        // The row follows the slot number, not the slot's rank among the present ones.
        cell.Left
            = layout.GridLeft + CellPitch * (crossword.Word(cell.Slot).Shift + cell.Position - 1);
        cell.Top = layout.GridTop + CellPitch * (cell.Slot - 1);
        layout.Cells.push_back(cell);
    }

    // Cell 1 is highlighted first, so a cell 1 that lies in the key column ends in KeyColor.
    if (!layout.Cells.empty())
        layout.Cells[0].Color = HighlightColor;
    for (int k = 1; k <= SlotCount; ++k) {
        if (crossword.WordLen[k] != 0)
            layout.Cells[std::size_t(crossword.KeyCell(k) - 1)].Color = KeyColor;
    }

    std::int32_t rowTop = layout.GridTop;
    for (int k = 1; k <= SlotCount; ++k) {
        TRowLayout &row = layout.Rows[k];
        const auto &word = crossword.Word(k);
        if (!word.Clue.isEmpty())
            row.ClueLine = std::to_string(k) + ". " + word.Clue.str();
        row.LabelHidden = word.Clue.isEmpty();
        row.LabelLeft = CellPitch * word.Shift + layout.GridLeft - 33;
        // Labels and marks stack over the present slots, one row apart.
        if (crossword.IsPresent(k)) {
            row.HasTops = true;
            row.LabelTop = rowTop + 4;
            row.MarkTop = rowTop;
            rowTop += CellPitch;
        }
    }
    return layout;
}
