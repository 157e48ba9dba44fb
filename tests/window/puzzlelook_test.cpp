// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlelook_test.cpp: what the puzzle checker lets through is what the main window shows.
#include "harness.h"
#include "puzzlefile.h"
#include "puzzlelook.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>

#include <string>

namespace {

bool clueLooksRight(const std::string &clue)
{
    const TPuzzleFileReading reading = ReadPuzzleFile("Заголовок: Проба\nк(у)б: " + clue + "\n");
    EXPECT_TRUE(reading.isRight()) << FormatPuzzleFileErrors("file", reading.Errors);
    return CheckPuzzleLook(reading.Puzzle).empty();
}

QImage shownAsClueLine(TLabel *line, const std::string &clue)
{
    line->SetCaption(cp1251::Encode(QString::fromUtf8("1. " + clue).toStdU16String()).value());
    Form1->repaint();
    return Form1->grab(line->BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The clue grows a word at a time until the checker refuses it. The longest one that passes
// shows its last word on the line; the first one refused has wrapped that word away.
TEST_F(MainWindowTest, TheLongestClueThatPassesShowsWholeAndOneWordMoreWraps)
{
    std::string longest;
    std::string clue = "Вопрос";
    while (clueLooksRight(clue)) {
        longest = clue;
        clue += longest.size() % 3 ? " слово" : " и";
    }
    ASSERT_FALSE(longest.empty());
    const std::string shorter = longest.substr(0, longest.rfind(' '));

    TLabel *line = Form1->Lbl[1];
    EXPECT_NE(shownAsClueLine(line, longest), shownAsClueLine(line, shorter))
        << "the last word of the longest clue that passes does not show";
    EXPECT_EQ(shownAsClueLine(line, clue), shownAsClueLine(line, longest))
        << "the clue that is refused shows a word more on its line";
}

// The columns of a label's box in which its text leaves ink: where it differs from the box
// drawn without a text.
int inkColumns(TLabel *label, const std::string &caption)
{
    const auto drawn = [&](const std::string &text) {
        label->SetCaption(text);
        Form1->repaint();
        return Form1->grab(label->BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage empty = drawn("");
    const QImage shown = drawn(caption);
    int columns = 0;
    for (int x = 0; x < shown.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < shown.height() && !ink; ++y)
            ink = shown.pixel(x, y) != empty.pixel(x, y);
        columns += ink ? 1 : 0;
    }
    return columns;
}

QString accessibleTextOf(const QString &wanted)
{
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(Form1);
    for (int i = 0; form && i < form->childCount(); ++i) {
        const QString text = form->child(i)->text(QAccessible::Name);
        if (text.startsWith(wanted.left(1)) && text.endsWith(wanted.right(1)))
            return text;
    }
    return {};
}

// A title or clue with an ampersand («Единица & масса.», «A&B») shows it, and a screen reader
// reads it: the label layer takes no ampersand for a keyboard shortcut's mark.
TEST_F(MainWindowTest, AnAmpersandInAPuzzleTextIsDrawnAndReadAsWritten)
{
    for (TLabel *label : { Form1->Label2, Form1->Lbl[1] }) {
        const int advance = QFontMetrics(label->Font()).horizontalAdvance(u'&');
        const int without = inkColumns(label, "AB");
        const int with = inkColumns(label, "A&B");
        EXPECT_GE(with - without, advance / 2)
            << "the ampersand leaves no ink: " << with << " columns against " << without;
        label->SetCaption(cp1251::Encode(u"Единица & масса.").value());
        EXPECT_EQ(accessibleTextOf(QStringLiteral("Единица & масса.")),
                  QStringLiteral("Единица & масса."));
        label->SetCaption("A&B");
        EXPECT_EQ(accessibleTextOf(QStringLiteral("A&B")), QStringLiteral("A&B"));
    }
}

// Qt's own normalisation is the reference: wherever the composed form (NFC) of a text is a
// character of the code page, a clue written in any other form of it reads as that character.
TEST(PuzzleFileText, IsReadInItsComposedFormWhereverThatIsACharacterOfTheCodePage)
{
    int forms = 0;
    for (char32_t ch = 0x20; ch < 0x10000; ++ch) {
        if (ch >= 0xD800 && ch < 0xE000)
            continue;
        const QString written { QChar(char16_t(ch)) };
        const QString composed = written.normalized(QString::NormalizationForm_C);
        const auto byte
            = composed.size() == 1 ? cp1251::FromUnicode(composed[0].unicode()) : std::nullopt;
        if (!byte)
            continue;
        for (const QString &form : { written, composed.normalized(QString::NormalizationForm_D) }) {
            if (form == composed)
                continue;
            ++forms;
            const std::string clue = "Знак " + form.toStdString() + ".";
            const TPuzzleFileReading reading = ReadPuzzleFile("Заголовок: Проба\nк(у)б: " + clue);
            ASSERT_TRUE(reading.isRight()) << "U+" << std::hex << int(ch) << ": "
                                           << FormatPuzzleFileErrors("file", reading.Errors);
            EXPECT_EQ(reading.Puzzle.Rows[0].Clue,
                      "\xC7\xED\xE0\xEA " + std::string(1, char(*byte)) + ".")
                << "U+" << std::hex << int(ch);
        }
    }
    EXPECT_GT(forms, 0) << "Qt decomposes no character of the code page";
}

} // namespace
