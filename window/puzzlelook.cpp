// puzzlelook.cpp: a puzzle's texts and rows measured in the main window's fonts and boxes.
#include "puzzlelook.h"

#include "boardlayout.h"
#include "controls.h"
#include "form1description.h"

#include <QFontMetrics>

#include <stdexcept>
#include <string_view>

namespace {

// The inner edge of the background's frame, in the window's client area (the picture stands
// at 4, 4): the field inside runs from x 28 up to, not including, x 992.
constexpr int FrameInnerLeft = 28;
constexpr int FrameInnerRight = 992;

std::string Plural(int n, const char *one, const char *few, const char *many)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char *word = (lastTwo >= 11 && lastTwo <= 14) ? many
        : last == 1                                     ? one
        : (last >= 2 && last <= 4)                      ? few
                                                        : many;
    return std::to_string(n) + " " + word;
}

std::string Pixels(int n)
{
    return Plural(n, "точка", "точки", "точек");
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

} // namespace

std::optional<TPuzzleFileError> CheckPuzzleLook(const TPuzzleFile &puzzle)
{
    const TCrosswordDefinition definition = DefinitionOf(puzzle);
    const TControlDescription &titleBox = Control("Label2");
    const int titleWidth = DescribedLabel(titleBox).singleLineWidth(puzzle.Title);
    if (titleWidth > titleBox.Width)
        return TPuzzleFileError { puzzle.TitleLine,
                                  "заголовок не помещается в свою рамку: он шириной "
                                      + Pixels(titleWidth) + ", а в рамку входит "
                                      + Pixels(titleBox.Width) + "; сократите его" };

    const TControlDescription &creditLine = Control("Label1");
    const int creditRoom = FrameInnerRight - creditLine.Left;
    const int creditWidth = DescribedLabel(creditLine).singleLineWidth(puzzle.Credit);
    if (creditWidth > creditRoom)
        return TPuzzleFileError { puzzle.CreditLine,
                                  "подпись не помещается под заголовком: она шириной "
                                      + Pixels(creditWidth) + ", а до края рамки "
                                      + Pixels(creditRoom) + "; сократите её" };

    TCrossword crossword { .Definition = &definition };
    DeriveCounts(crossword);
    const TBoardLayout layout = ComputeBoardLayout(crossword, DisplayWidth - 4);
    for (int k = 1; k <= crossword.WordCount; ++k) {
        const TPuzzleFileRow &row = puzzle.Rows[std::size_t(k - 1)];
        const TCellLayout &last
            = layout.Cells[std::size_t(crossword.FirstCell(k) + crossword.WordLen[k] - 2)];
        const int left = layout.Rows[k].LabelLeft - MarkGap(k);
        const int right = last.Left + CellWidth;
        if (left < FrameInnerLeft || right > FrameInnerRight) {
            const std::u16string answer = cp1251::Decode(row.Answer);
            return TPuzzleFileError {
                row.Line,
                "ряд слова «" + QString::fromStdU16String(answer).toStdString()
                    + "» выходит за рамку картинки " + (left < FrameInnerLeft ? "слева" : "справа")
                    + ": поле вышло шириной "
                    + Plural(layout.GridColumns, "клетка", "клетки", "клеток")
                    + "; сократите самые длинные слова или отметьте в них буквы так, чтобы "
                      "слова меньше выступали в стороны от ключевого столбца"
            };
        }
    }

    const TControlDescription &clueLine = Control("Lbl1");
    const DescribedLabel clueLabel(clueLine);
    for (int k = 1; k <= crossword.WordCount; ++k) {
        const std::string &text = layout.Rows[k].ClueLine;
        if (!clueLabel.fitsOneLine(text, clueLine.Width))
            return TPuzzleFileError { puzzle.Rows[std::size_t(k - 1)].Line,
                                      "вопрос не помещается в свою строку под кроссвордом: "
                                      "с номером он шириной "
                                          + Pixels(clueLabel.singleLineWidth(text))
                                          + ", а в строку входит " + Pixels(clueLine.Width)
                                          + "; сократите его" };
    }
    return std::nullopt;
}
