// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// board_layout.cpp: ComputeBoardLayout for any window width. The grid is centred on the width
// and moves with it while nothing else changes; every row stands on its own
// line with its cells side by side; the colours mark cell 1 and the key column.
#include "board.h"
#include "require.h"

#include "boardlayout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void RequireWellFormed(const TBoardLayout &layout, std::int32_t width)
{
    const TCrossword &crossword = BuiltInBoard();
    const auto &d = *crossword.Definition;
    // The grid's span, 30 pixels a column and 2 between columns, centred on the width; a
    // half pixel goes to the even side.
    const std::int64_t span = 32 * std::int64_t(layout.GridColumns) - 2;
    REQUIRE(std::llabs(2 * std::int64_t(layout.GridLeft) - (width - span)) <= 1);

    REQUIRE(std::int32_t(layout.Cells.size()) == crossword.CellCount);
    std::int32_t n = 1;
    for (int k = 1; k <= SlotCount; ++k) {
        const auto &row = layout.Rows[k];
        REQUIRE(row.HasTops == crossword.IsPresent(k));
        REQUIRE(row.LabelHidden == !crossword.IsPresent(k));
        if (!crossword.IsPresent(k))
            continue;
        REQUIRE(row.ClueLine == std::to_string(k) + ". " + d.Words[k].Clue.str());
        REQUIRE(row.LabelTop == row.MarkTop + 4);
        REQUIRE(row.LabelLeft == layout.GridLeft + CellPitch * d.Words[k].Shift - 33);
        REQUIRE(d.Words[k].Shift + d.Words[k].Answer.length() <= layout.GridColumns);
        for (int position = 1; position <= d.Words[k].Answer.length(); ++position, ++n) {
            const TCellLayout &cell = layout.Cells[std::size_t(n - 1)];
            REQUIRE(cell.Number == n);
            REQUIRE(cell.Slot == k);
            REQUIRE(cell.Position == position);
            REQUIRE(cell.Width == CellWidth);
            REQUIRE(cell.Top == row.MarkTop);
            REQUIRE(cell.Left == layout.GridLeft + CellPitch * (d.Words[k].Shift + position - 1));
            const bool key = d.Words[k].Shift + position == d.KeyColumn;
            REQUIRE(cell.Color == (key ? KeyColor : n == 1 ? HighlightColor : clWindow));
        }
    }
    // Rows stand one pitch apart, each on its slot's line.
    for (int k = 2; k <= SlotCount; ++k) {
        if (crossword.IsPresent(k))
            REQUIRE(layout.Rows[k].MarkTop == layout.Rows[k - 1].MarkTop + CellPitch);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int32_t width = 0;
    std::memcpy(&width, data, size < sizeof width ? size : sizeof width);
    // A window is far narrower than this; the bound keeps every position, and the width four
    // pixels on, within 32 bits.
    constexpr std::int32_t Widest = 1 << 30;
    if (width > Widest || width < -Widest)
        return -1;

    const TBoardLayout layout = ComputeBoardLayout(BuiltInBoard(), width);
    RequireWellFormed(layout, width);

    // Four pixels wider moves the whole grid two pixels right, and nothing else. (Two pixels
    // wider moves it by one or two: the half pixel of an odd span goes to the even side.)
    const TBoardLayout wider = ComputeBoardLayout(BuiltInBoard(), width + 4);
    REQUIRE(wider.GridLeft == layout.GridLeft + 2);
    REQUIRE(wider.GridTop == layout.GridTop);
    for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
        REQUIRE(wider.Cells[i].Left == layout.Cells[i].Left + 2);
        REQUIRE(wider.Cells[i].Top == layout.Cells[i].Top);
    }
    for (int k = 1; k <= SlotCount; ++k)
        REQUIRE(wider.Rows[k].LabelLeft == layout.Rows[k].LabelLeft + 2);
    return 0;
}
