// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// samecontent.cpp: what the board shows at its first paint, written the short way in plain Qt:
// the background picture, the labels in their fonts, the built-in puzzle's cells where the
// board lays them out, the two buttons, the hidden marks. No description, no display code, no
// work ahead: the floor that the crossword's content alone puts above the bare window.
#include "boardlayout.h"
#include "cp1251.h"
#include "puzzle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

// Qt strings are UTF-16, so the cp1251 bytes are decoded to that first. The size is passed along,
// so the length does not depend on a terminating zero.
QString Unicode(std::string_view cp1251Text)
{
    const std::u16string text = cp1251::Decode(cp1251Text);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The size is set in pixels, not points, so the text keeps its height whatever the screen's DPI
// and fits the fixed boxes below.
QFont Font(const char *family, int pixels, bool bold = false, bool italic = false)
{
    QFont font { QString::fromLatin1(family) };
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A system colour is shown as white; only the other values are split into their red, green and
// blue parts.
QColor Colour(TColor c)
{
    return IsSystemColor(c) ? QColor(Qt::white) : QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

class Board : public QWidget {
public:
    Board() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1: in a widget 100 wide the right line falls at x 99, still inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The parent owns the label and deletes it, so callers may drop the pointer. The palette is a
// copy, which must be set back to take effect.
QLabel *Label(QWidget *parent, const QString &text, const QFont &font, QRect box,
              QColor colour = Qt::black)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setGeometry(box);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TCrossword crossword;
    DeriveCounts(crossword);
    // Placed at 2, 2 and 4 smaller than the display each way, the board leaves a margin of 2
    // pixels on every side.
    const std::int32_t width = DisplayWidth - 4;
    const TBoardLayout layout = ComputeBoardLayout(crossword, width);

    Board board;
    board.setGeometry(2, 2, width, DisplayHeight - 4);
    // Created first, the picture lies beneath its later siblings; created last, it would cover
    // them.
    auto *background = new QLabel(&board);
    background->setPixmap(QPixmap(QStringLiteral(BACKGROUND_PICTURE)));
    background->setGeometry(4, 4, 1012, 756);

    Label(&board, Unicode(crossword.Definition->Credit.view()), Font("Arial", 13),
          { 656, 122, 308, 16 }, Qt::gray);
    Label(&board, Unicode(crossword.Definition->Title.view()), Font("Times New Roman", 37, true, true),
          { 64, 60, 897, 43 }, QColor(128, 0, 0));
    Label(&board, QStringLiteral("по горизонтали"), Font("Times New Roman", 21, true, true),
          { 72, 480, 850, 25 }, QColor(128, 0, 0));
    const QPixmap mark(QStringLiteral(MARK_PICTURE));
    for (int k = 1; k <= SlotCount; ++k) {
        const TRowLayout &row = layout.Rows[k];
        // Without tops of its own a row falls back to a pitch of 31 pixels: slot 3 gets 85 + 62 =
        // 147, and its mark 137.
        const int top = row.HasTops ? row.LabelTop : 85 + 31 * (k - 1);
        QLabel *number = Label(&board, QString::number(k) + u'.', Font("Arial", 19),
                               { row.LabelLeft, top, 32, 22 });
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        number->setVisible(!row.LabelHidden);
        auto *shown = new QLabel(&board);
        shown->setPixmap(mark);
        shown->setGeometry(104, row.HasTops ? row.MarkTop : 75 + 31 * (k - 1), 31, 30);
        // A child hidden explicitly stays hidden when the board is shown.
        shown->hide();
        QLabel *clue = Label(&board, Unicode(row.ClueLine), Font("Arial", 16),
                             { 72, 512 + 16 * (k - 1), 881, 18 });
        clue->setWordWrap(true);
    }
    const QFont buttonFont = Font("Arial", 16);
    for (const auto &[caption, left] : { std::pair { "подсказка", 632 }, { "закрыть", 856 } }) {
        auto *button = new QPushButton(QString::fromUtf8(caption), &board);
        button->setFont(buttonFont);
        button->setGeometry(left, ButtonTop, 99, 25);
    }
    const QFont cellFont = Font("Arial", 19, true);
    // The cells stay empty; Base is the palette role that fills an edit box's background.
    for (const TCellLayout &place : layout.Cells) {
        auto *cell = new QLineEdit(&board);
        cell->setFont(cellFont);
        cell->setGeometry(place.Left, place.Top, CellWidth, 30);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Base, Colour(place.Color));
        cell->setPalette(palette);
    }
    // Shown once all children exist, since a child added to a visible parent needs its own show().
    board.show();
    board.activateWindow();
    return app.exec();
}
