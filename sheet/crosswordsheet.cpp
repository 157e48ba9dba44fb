// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// crosswordsheet.cpp: the printed sheet, drawn with Qt's PDF writer from the board's layout.
#include "crosswordsheet.h"

#include "boardlayout.h"
#include "fonts.h"
#include "form1description.h"
#include "sheettexts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

// The page is measured in millimetres and drawn at 1200 device units to the inch.
constexpr int Resolution = 1200;
constexpr double PageWidth = 210;
constexpr double PageHeight = 297;
constexpr double Margin = 15;
constexpr double TextWidth = PageWidth - 2 * Margin;
constexpr double PageBottom = PageHeight - Margin;

// One pixel of the window on paper: the board's cell pitch becomes 8 mm, and the texts keep
// the size they have beside the cells on the screen. A grid too wide for the page is drawn
// smaller as a whole.
constexpr double MmPerPixel = 8.0 / CellPitch;
constexpr double OutlineWidth = 0.35;
// The key column's shade: light enough to write on, dark enough to stay visible from a
// black-and-white printer.
constexpr int KeyShade = 210;
// The line under the title, printed as the window's greyed credit line shows on paper.
constexpr int CreditGrey = 90;
constexpr double ClueGap = 1.2;

// Where the grid meets the texts around it.
constexpr double GapAboveGrid = 8;
constexpr double GapBelowGrid = 9;

const TControlDescription &Control(std::string_view name)
{
    for (const TControlDescription &c : Form1Description.Controls) {
        if (c.Name == name)
            return c;
    }
    throw std::logic_error("the main window has no control " + std::string(name));
}

QString Shown(std::string_view bytes)
{
    return QString::fromStdU16String(cp1251::Decode(bytes));
}

QColor PrintedColor(TColor color)
{
    // The system's text colour is black on paper.
    if (IsSystemColor(color))
        return Qt::black;
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

class SheetPainter {
public:
    explicit SheetPainter(QPdfWriter &writer)
        : m_writer(writer)
    {
    }

    bool begin() { return m_painter.begin(&m_writer); }
    bool end() { return m_painter.end(); }
    void newPage() { m_writer.newPage(); }

    static double units(double mm) { return mm * Resolution / 25.4; }
    static QRectF units(const QRectF &mm)
    {
        return { units(mm.x()), units(mm.y()), units(mm.width()), units(mm.height()) };
    }

    // A described font at the given size of one window pixel, with fallback faces merged in
    // where its face lacks a character of text, as the window shows it.
    QFont font(const TFontDescription &d, double mmPerPixel, const QString &text) const
    {
        QFont f = MakeFont(d);
        f.setPixelSize(std::max(1, int(std::lround(units(d.Height * mmPerPixel)))));
        return FontShowing(f, text);
    }

    // The height in millimetres that text takes, wrapped within width as text() wraps it.
    double height(const QFont &font, double width, const QString &text)
    {
        m_painter.setFont(font);
        return m_painter
                   .boundingRect(units(QRectF(0, 0, width, PageHeight)), text,
                                 wrapping(Qt::AlignLeft))
                   .height()
            * 25.4 / Resolution;
    }

    double width(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, &m_writer).horizontalAdvance(text) * 25.4 / Resolution;
    }

    // Text in a box of millimetres; wrapped at words, and within a word only where one word
    // is longer than the box, so nothing is ever cut off.
    void text(const QRectF &box, const QFont &font, QColor color, Qt::Alignment alignment,
              const QString &text)
    {
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(units(box), text, wrapping(alignment));
    }

    void square(const QRectF &box, bool shaded)
    {
        m_painter.setPen(QPen(Qt::black, units(OutlineWidth)));
        m_painter.setBrush(shaded ? QBrush(QColor(KeyShade, KeyShade, KeyShade)) : Qt::NoBrush);
        m_painter.drawRect(units(box));
    }

    void line(double x1, double y, double x2)
    {
        m_painter.setPen(QPen(Qt::black, units(0.25)));
        m_painter.drawLine(QPointF(units(x1), units(y)), QPointF(units(x2), units(y)));
    }

private:
    static QTextOption wrapping(Qt::Alignment alignment)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    QPdfWriter &m_writer;
    QPainter m_painter;
};

class Sheet {
public:
    Sheet(const TCrosswordDefinition &definition, QPdfWriter &writer)
        : m_definition(definition)
        , m_crossword { .Definition = &definition }
        , m_painter(writer)
    {
        DeriveCounts(m_crossword);
        m_layout = ComputeBoardLayout(m_crossword, FormWidth);
        m_gridScale = gridScale();
    }

    bool print()
    {
        if (!m_painter.begin())
            return false;
        double y = pupilLine(Margin);
        y = titles(y);
        y = grid(y + GapAboveGrid, false);
        clues(y + GapBelowGrid);
        m_painter.newPage();
        y = titles(Margin);
        y = heading(y + 4, Shown(sheettexts::KeyHeading.view()));
        y = grid(y + GapAboveGrid, true);
        keyWord(y + GapBelowGrid);
        return m_painter.end();
    }

private:
    // The window's width, about whose middle the board centres the grid.
    static constexpr std::int32_t FormWidth = DisplayWidth - 4;

    double paperX(double windowX) const
    {
        return PageWidth / 2 + (windowX - FormWidth / 2.0) * m_gridScale;
    }

    // The size of one window pixel in the grid: the grid keeps the window's centre in the
    // page's middle, and the cells and the number labels beside them stay inside the margins.
    double gridScale() const
    {
        double reach = 1;
        const auto reaching = [&](double windowX) {
            reach = std::max(reach, std::abs(windowX - FormWidth / 2.0));
        };
        for (const TCellLayout &cell : m_layout.Cells) {
            reaching(cell.Left);
            reaching(cell.Left + CellPitch);
        }
        for (int k = 1; k <= SlotCount; ++k) {
            if (m_crossword.IsPresent(k) && !m_layout.Rows[k].LabelHidden)
                reaching(m_layout.Rows[k].LabelLeft);
        }
        return std::min(MmPerPixel, TextWidth / 2 / reach);
    }

    // "Фамилия, имя ________  Класс ____".
    double pupilLine(double top)
    {
        const TFontDescription &described = Control("Lbl1").Font;
        const QString name = Shown(sheettexts::PupilName.view());
        const QString group = Shown(sheettexts::PupilClass.view());
        const QFont font = m_painter.font(described, MmPerPixel, name + group);
        const double h = m_painter.height(font, TextWidth, name);
        const double baseline = top + h * 0.8;
        const double nameEnd = Margin + TextWidth * 0.7;
        const double groupLeft = nameEnd + 6;
        m_painter.text({ Margin, top, TextWidth, h }, font, Qt::black, Qt::AlignLeft, name);
        m_painter.line(Margin + m_painter.width(font, name) + 2, baseline, nameEnd);
        m_painter.text({ groupLeft, top, TextWidth, h }, font, Qt::black, Qt::AlignLeft, group);
        m_painter.line(groupLeft + m_painter.width(font, group) + 2, baseline, PageWidth - Margin);
        return top + h + 8;
    }

    // The title, shrunk where it is wider than the page, and the line under it.
    double titles(double top)
    {
        const TControlDescription &titleBox = Control("Label2");
        const QString title = Shown(m_definition.Title.view());
        QFont font = m_painter.font(titleBox.Font, MmPerPixel, title);
        const double wide = m_painter.width(font, title);
        if (wide > TextWidth)
            font = m_painter.font(titleBox.Font, MmPerPixel * 0.98 * TextWidth / wide, title);
        double h = m_painter.height(font, TextWidth, title);
        m_painter.text({ Margin, top, TextWidth, h }, font, PrintedColor(titleBox.Font.Color),
                       Qt::AlignHCenter, title);
        double y = top + h;

        const QString credit = Shown(m_definition.Credit.view());
        if (!credit.isEmpty()) {
            const QFont creditFont = m_painter.font(Control("Label1").Font, MmPerPixel, credit);
            h = m_painter.height(creditFont, TextWidth, credit);
            m_painter.text({ Margin, y + 1, TextWidth, h }, creditFont,
                           QColor(CreditGrey, CreditGrey, CreditGrey), Qt::AlignHCenter, credit);
            y += 1 + h;
        }
        return y;
    }

    double heading(double top, const QString &text)
    {
        const TControlDescription &described = Control("Label3");
        const QFont font = m_painter.font(described.Font, MmPerPixel, text);
        const double h = m_painter.height(font, TextWidth, text);
        m_painter.text({ Margin, top, TextWidth, h }, font, PrintedColor(described.Font.Color),
                       Qt::AlignLeft, text);
        return top + h;
    }

    // The rows of cells with their number labels, where the board places them; with the
    // answers written in for the key. Gives the grid's bottom edge.
    double grid(double top, bool withAnswers)
    {
        const double s = m_gridScale;
        const auto paperY = [&](double windowY) {
            return top + (windowY - m_layout.GridTop) * s;
        };
        double bottom = top;
        for (const TCellLayout &cell : m_layout.Cells) {
            const QRectF box(paperX(cell.Left), paperY(cell.Top), CellPitch * s, CellPitch * s);
            m_painter.square(box, cell.Color == KeyColor);
            bottom = std::max(bottom, box.bottom());
            if (withAnswers) {
                const auto &answer = m_crossword.Word(cell.Slot).Answer;
                const QString letter
                    = Shown(answer.view().substr(std::size_t(cell.Position - 1), 1));
                m_painter.text(box, m_painter.font(CellFont, s, letter), Qt::black, Qt::AlignCenter,
                               letter);
            }
        }

        for (int k = 1; k <= SlotCount; ++k) {
            const TRowLayout &row = m_layout.Rows[k];
            if (!m_crossword.IsPresent(k) || row.LabelHidden)
                continue;
            const TControlDescription &label = Control("c" + std::to_string(k));
            const QString caption = Shown(label.Caption.view());
            const QRectF box(paperX(row.LabelLeft), paperY(row.LabelTop), label.Width * s,
                             label.Height * s);
            m_painter.text(box, m_painter.font(label.Font, s, caption),
                           PrintedColor(label.Font.Color), Qt::AlignRight | Qt::AlignTop, caption);
        }
        return bottom;
    }

    // The heading and the numbered clues, each whole on one page: where the next clue does
    // not fit what is left of the page, it starts the next one. A clue that takes more than
    // one line goes on under its first word, right of the numbers.
    void clues(double top)
    {
        const TControlDescription &clueLine = Control("Lbl1");
        const QColor color = PrintedColor(clueLine.Font.Color);
        const QString across = Shown(Control("Label3").Caption.view());
        const QFont numberFont = m_painter.font(clueLine.Font, MmPerPixel, QString());
        const double indent = m_painter.width(numberFont, QStringLiteral("10. "));
        const double gap = m_painter.width(numberFont, QStringLiteral(" "));
        double y = top;
        bool first = true;
        for (int k = 1; k <= SlotCount; ++k) {
            const std::string &line = m_layout.Rows[k].ClueLine;
            if (line.empty())
                continue;
            // The line is the row's number, a full stop and a blank, then the clue.
            const std::size_t split = line.find(". ") + 2;
            const QString number = Shown(std::string_view(line).substr(0, split - 1));
            const QString clue = Shown(std::string_view(line).substr(split));
            const QFont font = m_painter.font(clueLine.Font, MmPerPixel, clue);
            const double h = m_painter.height(font, TextWidth - indent, clue);
            if (first) {
                // The heading stays with the first clue.
                const QFont headingFont
                    = m_painter.font(Control("Label3").Font, MmPerPixel, across);
                const double headingHeight = m_painter.height(headingFont, TextWidth, across) + 2;
                if (y + headingHeight + h > PageBottom) {
                    m_painter.newPage();
                    y = Margin;
                }
                y = heading(y, across) + 2;
                first = false;
            } else if (y + h > PageBottom) {
                m_painter.newPage();
                y = Margin;
            }
            m_painter.text({ Margin, y, indent - gap, h }, numberFont, color, Qt::AlignRight,
                           number);
            m_painter.text({ Margin + indent, y, TextWidth - indent, h }, font, color,
                           Qt::AlignLeft, clue);
            y += h + ClueGap;
        }
    }

    // "Ключевое слово: угол", the letters of the key column from top to bottom.
    void keyWord(double top)
    {
        std::string word;
        for (int k = 1; k <= SlotCount; ++k) {
            if (m_crossword.IsPresent(k))
                word += char(m_crossword.Word(k).Answer.at(m_crossword.KeyPosition(k) - 1));
        }
        const QString text = Shown(sheettexts::KeyWord.view()) + ' ' + Shown(word);
        const TFontDescription &described = Control("Lbl1").Font;
        const QFont font = m_painter.font(described, MmPerPixel, text);
        m_painter.text({ Margin, top, TextWidth, m_painter.height(font, TextWidth, text) }, font,
                       Qt::black, Qt::AlignLeft, text);
    }

    const TCrosswordDefinition &m_definition;
    TCrossword m_crossword;
    TBoardLayout m_layout;
    double m_gridScale = MmPerPixel;
    SheetPainter m_painter;
};

} // namespace

bool PrintCrosswordSheet(const TCrosswordDefinition &definition, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setResolution(Resolution);
    writer.setTitle(Shown(definition.Title.view()));
    writer.setCreator(QStringLiteral("crossword"));
    return Sheet(definition, writer).print();
}
