// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlelook.cpp: a puzzle's texts and rows measured in the main window's fonts and boxes.
#include "puzzlelook.h"

#include "boardlayout.h"
#include "controls.h"
#include "form1description.h"
#include "puzzletext.h"

#include <QFontMetrics>

#include <stdexcept>
#include <string_view>

namespace {

// The inner edge of the background's frame, in the window's client area (the picture stands
// at 4, 4): the field inside runs from x 28 up to, not including, x 992.
constexpr int FrameInnerLeft = 28;
constexpr int FrameInnerRight = 992;

std::string Pixels(int n)
{
    return Counted(n, "точка", "точки", "точек");
}

std::string Letters(int n)
{
    return Counted(n, "букву", "буквы", "букв");
}

const TControlDescription &Control(std::string_view name)
{
    for (const TControlDescription &c : Form1Description.Controls) {
        if (c.Name == name)
            return c;
    }
    throw std::logic_error("the main window has no control " + std::string(name));
}

QString Shown(const std::string &bytes)
{
    return QString::fromStdU16String(cp1251::Decode(bytes));
}

// A label as the window builds it from its description.
struct DescribedLabel {
    explicit DescribedLabel(const TControlDescription &c)
        : label(nullptr, c.Font)
    {
        label.WordWrap = c.WordWrap;
        label.Alignment = c.Alignment;
    }

    // The width of a text as one line, as an auto-sized label takes it.
    int singleLineWidth(const std::string &bytes) const
    {
        return QFontMetrics(label.Font())
            .boundingRect(QRect(0, 0, 0, 0), label.TextFlags() & ~Qt::TextWordWrap, Shown(bytes))
            .width();
    }

    // A text wraps at a word once it is wider than the box, and a word too long for the box
    // runs past it.
    bool fitsOneLine(const std::string &bytes, int width) const
    {
        const QFontMetrics metrics(label.Font());
        const QRect r
            = metrics.boundingRect(QRect(0, 0, width, 1 << 20), label.TextFlags(), Shown(bytes));
        // A second line would add at least a whole line spacing.
        return r.height() < metrics.height() + metrics.lineSpacing() && r.width() <= width;
    }

    TLabel label;
};

// How many characters at the end of a text must go for the rest to fit: the fewest, found
// by halving, as a text's width grows with every character.
template<typename Fits> int Excess(const std::string &bytes, Fits fits)
{
    std::size_t low = 0; // fits
    std::size_t high = bytes.size(); // does not fit
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (fits(bytes.substr(0, middle)) ? low : high) = middle;
    }
    return int(bytes.size() - low);
}

// Whether row k, when it starts in the grid's first column and a grid of that many columns
// is centred as the board centres it, stands inside the frame from its mark to its last cell.
bool RowFits(int k, int columns)
{
    TCrosswordDefinition wide;
    std::string letters(std::size_t(columns), '\xE0');
    for (int slot = 1; slot <= k; ++slot)
        wide.Words[slot] = { *cp1251::Text::FromBytes(letters), u8"вопрос", 0 };
    TCrossword crossword { .Definition = &wide };
    DeriveCounts(crossword);
    const TBoardLayout layout = ComputeBoardLayout(crossword, DisplayWidth - 4);
    const int left = layout.Rows[k].LabelLeft - MarkGap(k);
    const int right = layout.GridLeft + CellPitch * (columns - 1) + CellWidth;
    return left >= FrameInnerLeft && right <= FrameInnerRight;
}

} // namespace

std::vector<TPuzzleFileError> CheckPuzzleLook(const TPuzzleFile &puzzle)
{
    std::vector<TPuzzleFileError> errors;
    const TCrosswordDefinition definition = DefinitionOf(puzzle);
    const TControlDescription &titleBox = Control("Label2");
    const DescribedLabel titleLabel(titleBox);
    const int titleWidth = titleLabel.singleLineWidth(puzzle.Title);
    if (puzzle.TitleLine != 0 && titleWidth > titleBox.Width) {
        const int excess = Excess(puzzle.Title, [&](const std::string &text) {
            return titleLabel.singleLineWidth(text) <= titleBox.Width;
        });
        errors.push_back({ puzzle.TitleLine,
                           "заголовок не помещается в свою рамку: он на " + Letters(excess)
                               + " длиннее, чем помещается (шириной " + Pixels(titleWidth)
                               + ", а в рамку входит " + Pixels(titleBox.Width)
                               + "); сократите его" });
    }

    const TControlDescription &creditLine = Control("Label1");
    const DescribedLabel creditLabel(creditLine);
    const int creditRoom = FrameInnerRight - creditLine.Left;
    const int creditWidth = creditLabel.singleLineWidth(puzzle.Credit);
    if (creditWidth > creditRoom) {
        const int excess = Excess(puzzle.Credit, [&](const std::string &text) {
            return creditLabel.singleLineWidth(text) <= creditRoom;
        });
        errors.push_back({ puzzle.CreditLine,
                           "подпись не помещается под заголовком: она на " + Letters(excess)
                               + " длиннее, чем помещается (шириной " + Pixels(creditWidth)
                               + ", а до края рамки " + Pixels(creditRoom) + "); сократите её" });
    }
    if (puzzle.Rows.empty())
        return errors;

    TCrossword crossword { .Definition = &definition };
    DeriveCounts(crossword);
    const TBoardLayout layout = ComputeBoardLayout(crossword, DisplayWidth - 4);
    const TControlDescription &clueLine = Control("Lbl1");
    const DescribedLabel clueLabel(clueLine);
    for (int k = 1; k <= crossword.WordCount; ++k) {
        const TPuzzleFileRow &row = puzzle.Rows[std::size_t(k - 1)];
        const TCellLayout &last
            = layout.Cells[std::size_t(crossword.FirstCell(k) + crossword.WordLen[k] - 2)];
        const int left = layout.Rows[k].LabelLeft - MarkGap(k);
        const int right = last.Left + CellWidth;
        if (left < FrameInnerLeft || right > FrameInnerRight) {
            int fitting = layout.GridColumns;
            while (fitting > 1 && !RowFits(k, fitting))
                --fitting;
            const std::u16string answer = cp1251::Decode(row.Answer);
            const std::u32string letters(answer.begin(), answer.end());
            errors.push_back(
                { row.Line,
                  "ряд слова " + puzzletext::Quoted(letters) + " выходит за рамку картинки "
                      + (left < FrameInnerLeft ? "слева" : "справа") + ": поле вышло шириной "
                      + Counted(layout.GridColumns, "клетка", "клетки", "клеток") + ", на "
                      + Counted(layout.GridColumns - fitting, "клетку", "клетки", "клеток")
                      + " шире, чем помещается; сократите самые длинные слова или отметьте в "
                        "них буквы так, чтобы слова меньше выступали в стороны от ключевого "
                        "столбца" });
        }

        const std::string number = std::to_string(k) + ". ";
        const std::string &text = layout.Rows[k].ClueLine;
        if (!clueLabel.fitsOneLine(text, clueLine.Width)) {
            const int excess = Excess(row.Clue, [&](const std::string &clue) {
                return clueLabel.fitsOneLine(number + clue, clueLine.Width);
            });
            errors.push_back(
                { row.Line,
                  "вопрос не помещается в свою строку под кроссвордом: он на " + Letters(excess)
                      + " длиннее, чем помещается (с номером "
                        "шириной "
                      + Pixels(clueLabel.singleLineWidth(text)) + ", а в строку входит "
                      + Pixels(clueLine.Width) + "); сократите его" });
        }
    }
    return errors;
}
