// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// input_test.cpp: typing, clicking and tabbing in the letter cells of the main window, and
// the keys that end the program.
#include "harness.h"
#include "picture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace {

// The colour a cell takes when the focus is moved to it by a typed key.
TColor highlightedOnArrival(int n)
{
    // The key colour outranks the highlight: arriving in key cell 2 gives KeyColor, in cell 54
    // HighlightColor.
    return isKeyCell(n) ? KeyColor : HighlightColor;
}

TEST_F(MainWindowTest, AtStartCellOneIsFocusedAndOnlyItAndTheKeyCellsHaveTheirOwnColour)
{
    EXPECT_EQ(Form1->Crossword.CellCount, 79);
    EXPECT_EQ(focusedCell(), 1);
    // Cell 1 has the focus, but CurrentCell stays 0 until a key or a click names a cell.
    EXPECT_EQ(Form1->Crossword.CurrentCell, 0);
    for (int n = 1; n <= 79; ++n) {
        // An untouched cell is clWindow, not clWhite; white comes only with the first click. The
        // tests below rely on telling the two apart.
        const TColor expected = n == 1 ? HighlightColor : isKeyCell(n) ? KeyColor : clWindow;
        EXPECT_EQ(colorName(cell(n)->Color()), colorName(expected)) << "cell " << n;
        EXPECT_TRUE(cell(n)->text().isEmpty()) << "cell " << n;
    }
    for (int k = 1; k <= SlotCount; ++k)
        EXPECT_FALSE(Form1->v[k]->Visible()) << "mark " << k;
}

// The name belongs to the base, so it comes first in the braces, followed by the fields in the
// order they are declared here.
struct TypingCase : NamedCase {
    int cell;
    char16_t letter;
    int nextCell;
};

class TypingALetter : public MainWindowTest, public testing::WithParamInterface<TypingCase> { };

TEST_P(TypingALetter, LandsInTheTypedCellAndMovesTheFocusToTheNextCell)
{
    const TypingCase &c = GetParam();
    // Cell 1 has the focus from SetUp. Leaving out the click there also covers typing on a board
    // that no click has recoloured.
    if (c.cell != 1)
        clickCell(c.cell);
    // Read after the click, which may itself have coloured the cell.
    const TColor typedCellColour = cell(c.cell)->Color();
    typeChar(QChar(c.letter));

    EXPECT_EQ(cell(c.cell)->text(), QString(QChar(c.letter)));
    EXPECT_EQ(focusedCell(), c.nextCell);
    EXPECT_EQ(colorName(cell(c.nextCell)->Color()), colorName(highlightedOnArrival(c.nextCell)));
    EXPECT_EQ(colorName(cell(c.cell)->Color()), colorName(typedCellColour))
        << "the cell typed into keeps its colour";
    // CurrentCell trails the focus: after a letter in cell 5 the focus is in 6 and CurrentCell is
    // 5.
    EXPECT_EQ(Form1->Crossword.CurrentCell, c.cell) << "CurrentCell names the cell typed into";
    EXPECT_TRUE(cell(c.nextCell)->text().isEmpty()) << "the letter must not land in the next cell";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TypingALetter,
    testing::Values(TypingCase { "IntoCellOneMovesToKeyCellTwo", 1, u'а', 2 },
                    TypingCase { "IntoTheLastCellOfRowOneMovesToKeyCellSix", 5, u'я', 6 },
                    TypingCase { "IntoTheLastCellOfRowEightHighlightsCell54", 53, u'ы', 54 },
                    TypingCase { "IntoTheLastCellWrapsToCellOne", 79, u'я', 1 },
                    TypingCase { "IntoAKeyCellKeepsItsKeyColour", 11, u'р', 12 }),
    ByCaseName);

TEST_F(MainWindowTest, TypingIntoACellThatHoldsALetterLeavesTheNewLetterAlone)
{
    typeChar(u'б');
    // The first letter moved the focus to cell 2, so the test has to go back. The cell must then
    // hold "в", not "бв".
    clickCell(1);
    typeChar(u'в');
    EXPECT_EQ(cell(1)->text(), QStringLiteral("в"));
}

// The text is what the key would type; it is sent along with the key code, because the two can
// differ, as they do for Ctrl+V.
struct RejectedCase : NamedCase {
    Qt::Key key;
    const char16_t *text;
    Qt::KeyboardModifiers mods;
};

class RejectedKey : public MainWindowTest, public testing::WithParamInterface<RejectedCase> { };

TEST_P(RejectedKey, EmptiesCellThreeAndMovesOnWithoutEnteringAnything)
{
    const RejectedCase &c = GetParam();
    // Letters that a cell would accept, so that a Ctrl+V that really pasted would show up in cell
    // 3 or 4.
    QGuiApplication::clipboard()->setText(QStringLiteral("абв"));
    clickCell(3);
    // The cell needs a letter first, or being emptied would look the same as never having been
    // filled. Typing it moves the focus to 4, hence the second click.
    typeChar(u'н');
    clickCell(3);
    ASSERT_EQ(cell(3)->text(), QStringLiteral("н"));

    pressKey(c.key, QString::fromStdU16String(c.text), c.mods);

    EXPECT_EQ(cell(3)->text(), QString()) << "the cell typed into is emptied";
    EXPECT_EQ(colorName(cell(3)->Color()), colorName(HighlightColor))
        << "the emptied cell keeps its highlight";
    // The press moves the focus to cell 4 and the release arrives there, so this also shows that
    // the release types nothing.
    EXPECT_EQ(cell(4)->text(), QString()) << "nothing reaches the next cell";
    EXPECT_EQ(focusedCell(), 4);
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(HighlightColor));
    EXPECT_EQ(Form1->Crossword.CurrentCell, 3);
}

// The rule goes by the character, not the key: а is accepted, while А from the same key is
// refused. The letter ё (U+0451) lies outside the run from а (U+0430) to я (U+044F). Ctrl+V
// carries the control character 0x16, and Backspace and Enter carry characters too, so they are
// refused like a digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, RejectedKey,
    testing::Values(RejectedCase { "DigitFive", Qt::Key_5, u"5", {} },
                    RejectedCase { "CapitalCyrillicA", Qt::Key(0x410), u"А", Qt::ShiftModifier },
                    RejectedCase { "SmallYo", Qt::Key(0x401), u"ё", {} },
                    RejectedCase { "CapitalYo", Qt::Key(0x401), u"Ё", Qt::ShiftModifier },
                    RejectedCase { "LatinA", Qt::Key_A, u"a", {} },
                    RejectedCase { "Blank", Qt::Key_Space, u" ", {} },
                    RejectedCase { "Enter", Qt::Key_Return, u"\r", {} },
                    RejectedCase { "CtrlV", Qt::Key_V, u"\x16", Qt::ControlModifier },
                    RejectedCase { "CtrlBlank", Qt::Key_Space, u" ", Qt::ControlModifier },
                    RejectedCase { "Comma", Qt::Key_Comma, u",", {} },
                    RejectedCase { "Hyphen", Qt::Key_Minus, u"-", {} },
                    RejectedCase { "Backspace", Qt::Key_Backspace, u"\b", {} }),
    ByCaseName);

TEST_F(MainWindowTest, AltOrTheWindowsKeyWithALetterTypesNothingAndLeavesTheFocus)
{
    clickCell(3);
    typeChar(u'н');
    clickCell(3);

    // Taken as a character, this Latin letter would be refused, which would empty cell 3 and move
    // the focus.
    pressKey(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
    // 0x424 is the key of ф, a letter that a cell accepts. Without the modifier it would replace
    // "н", so only Alt, and the Windows key below, can keep it out.
    pressKey(Qt::Key(0x424), QStringLiteral("ф"), Qt::AltModifier);
    pressKey(Qt::Key(0x424), QStringLiteral("ф"), Qt::MetaModifier);

    EXPECT_EQ(cell(3)->text(), QStringLiteral("н"))
        << "Alt with a key is a shortcut, not a character";
    EXPECT_EQ(focusedCell(), 3);
    EXPECT_EQ(cell(4)->text(), QString());
}

struct ComposedCase : NamedCase {
    const char16_t *committed;
    const char16_t *expectedInCell;
    int focusAfter;
};

class ComposedInput : public MainWindowTest, public testing::WithParamInterface<ComposedCase> { };

// What an input method commits (a dead key with a letter, a compose sequence) is typed like
// any character: it passes the same rule, and the focus moves on for each.
TEST_P(ComposedInput, GoesThroughTheCellRuleCharacterByCharacter)
{
    const ComposedCase &c = GetParam();
    clickCell(3);
    typeChar(u'н');
    clickCell(3);

    QInputMethodEvent event;
    event.setCommitString(QString::fromStdU16String(c.committed));
    // Sent straight to the cell and handled before sendEvent returns, so no wait for the focus is
    // needed.
    QCoreApplication::sendEvent(cell(3), &event);

    EXPECT_EQ(cell(3)->text(), QString::fromStdU16String(c.expectedInCell));
    EXPECT_EQ(focusedCell(), c.focusAfter);
    // Two characters still name cell 3 only, because both were handed to it although the first had
    // already moved the focus.
    EXPECT_EQ(Form1->Crossword.CurrentCell, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Commits, ComposedInput,
    testing::Values(ComposedCase { "AccentedLatinLetterIsRefused", u"é", u"", 4 },
                    ComposedCase { "YoIsRefused", u"ё", u"", 4 },
                    ComposedCase { "SmallCyrillicLetterLands", u"ф", u"ф", 4 },
                    // Both characters are typed into cell 3, as the input method hands them to it:
                    // each empties it and moves the focus to the cell after it.
                    ComposedCase { "TwoLettersAtOnceLeaveTheSecondInTheCell", u"фы", u"ы", 4 }),
    ByCaseName);

TEST_F(MainWindowTest, BackspaceEmptiesAHighlightedCellThatAClickLaterTurnsWhite)
{
    clickCell(3);
    typeChar(u'н');
    clickCell(3);
    pressKey(Qt::Key_Backspace, QStringLiteral("\b"));

    EXPECT_EQ(cell(3)->text(), QString());
    // Emptying a cell does not recolour it; that is left to the next click.
    EXPECT_EQ(colorName(cell(3)->Color()), colorName(HighlightColor)) << "cell 3 stays highlighted";
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(HighlightColor));
    EXPECT_EQ(focusedCell(), 4);

    // The click whitens the empty cells 3 and 4 and highlights cell 10, which is not a key cell.
    clickCell(10);
    EXPECT_EQ(colorName(cell(3)->Color()), colorName(clWhite));
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(clWhite));
    EXPECT_EQ(colorName(cell(10)->Color()), colorName(HighlightColor));
}

TEST_F(MainWindowTest, ClickAfterTypingWhitensTheEmptyCellsAndHighlightsTheClickedOne)
{
    // The letters go into cells 1, 2 and 3, and cell 4 is highlighted as the focus arrives.
    typeText(QStringLiteral("тон"));
    ASSERT_EQ(focusedCell(), 4);
    ASSERT_EQ(colorName(cell(4)->Color()), colorName(HighlightColor));

    clickCell(30);

    EXPECT_EQ(Form1->Crossword.CurrentCell, 30);
    EXPECT_EQ(focusedCell(), 30) << "the click gives the cell the focus";
    for (int n = 1; n <= 79; ++n) {
        TColor expected = isKeyCell(n) ? KeyColor : clWhite;
        // Cells 1 and 3 hold letters, so the click leaves their highlight alone. Cell 2 holds one
        // too but is a key cell and keeps KeyColor. Cell 4 is empty and turns white.
        if (n == 1 || n == 3 || n == 30)
            expected = HighlightColor;
        EXPECT_EQ(colorName(cell(n)->Color()), colorName(expected)) << "cell " << n;
    }
    // The colour of a key cell does not tell whether it is filled, so its letter is checked here.
    EXPECT_EQ(cell(2)->text(), QStringLiteral("о"));
}

// Qt hands a press that follows a click within the double-click time over as a double click
// alone. A pupil who clicks a cell, types its letter (the focus moves on) and clicks the cell
// again at once clicks it all the same.
TEST_F(MainWindowTest, ACellPressedAgainWithinTheDoubleClickTimeTakesTheClick)
{
    clickCell(30);
    typeText(QStringLiteral("а"));
    ASSERT_EQ(focusedCell(), 31);

    const QPointF centre = QRectF(cell(30)->rect()).center();
    const QPointF global = cell(30)->mapToGlobal(centre);
    // Built by hand so that the event's type does not depend on how fast the test runs. The left
    // button is named twice, as the one that changed and as one held down; the release below has
    // none held.
    QMouseEvent second(QEvent::MouseButtonDblClick, centre, global, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(cell(30), &second);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(cell(30), &release);

    EXPECT_EQ(focusedCell(), 30) << "the second press gives the cell the focus";
    EXPECT_EQ(colorName(cell(30)->Color()), colorName(HighlightColor));
    // The focus had highlighted cell 31 on its arrival. It is still empty, so white shows that the
    // second press did all that a click does.
    EXPECT_EQ(colorName(cell(31)->Color()), colorName(clWhite));
}

struct FirstClickCase : NamedCase {
    int cell;
};

class FirstClick : public MainWindowTest, public testing::WithParamInterface<FirstClickCase> { };

// Nothing has been typed, so all 79 cells are empty, and cell 1 loses the highlight it had at the
// start.
TEST_P(FirstClick, WhitensEveryEmptyCellButTheKeyCellsAndHighlightsTheClickedOne)
{
    const int clicked = GetParam().cell;
    clickCell(clicked);
    EXPECT_EQ(Form1->Crossword.CurrentCell, clicked);
    for (int n = 1; n <= 79; ++n) {
        // The key cell test comes first, so a click on cell 11 expects KeyColor there. In the test
        // of the start it is cell 1 that comes first.
        const TColor expected = isKeyCell(n) ? KeyColor : n == clicked ? HighlightColor : clWhite;
        EXPECT_EQ(colorName(cell(n)->Color()), colorName(expected)) << "cell " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, FirstClick,
                         testing::Values(FirstClickCase { "OnAPlainCell", 5 },
                                         FirstClickCase { "OnAKeyCellKeepsItsKeyColour", 11 }),
                         ByCaseName);

// Tab moves the focus without highlighting, so a letter can land in a cell that still has the
// default background; a click recolours only the empty cells, so that one keeps it.
TEST_F(MainWindowTest, AClickLeavesTheColourOfACellThatHoldsALetterTypedWithoutHighlight)
{
    // 39 Tabs lead from cell 1 to cell 40. There must be no click before them, as it would turn
    // the empty cells white.
    for (int n = 1; n < 40; ++n)
        pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    ASSERT_EQ(focusedCell(), 40);
    typeChar(u'б');
    ASSERT_EQ(cell(40)->text(), QStringLiteral("б"));
    ASSERT_EQ(colorName(cell(40)->Color()), colorName(clWindow));

    // Cell 41 was highlighted when the letter moved the focus on. It is empty and turns white,
    // while cell 40 holds a letter and is passed over.
    clickCell(1);
    EXPECT_EQ(colorName(cell(40)->Color()), colorName(clWindow));
    EXPECT_EQ(colorName(cell(41)->Color()), colorName(clWhite));
    EXPECT_EQ(colorName(cell(1)->Color()), colorName(HighlightColor));
}

TEST_F(MainWindowTest, TabReachesTheNextCellWithoutHighlightingAndALetterLandsThereOnWhite)
{
    // This click turns cell 4 white, which is why Tab finds clWhite here and not the clWindow of
    // the test above.
    clickCell(3);
    pressKey(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(focusedCell(), 4);
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(clWhite));
    EXPECT_EQ(Form1->Crossword.CurrentCell, 3) << "Tab names no cell";

    typeChar(u'н');
    EXPECT_EQ(cell(4)->text(), QStringLiteral("н"));
    // The letter does not colour its own cell; only cell 5, where the focus arrives, is
    // highlighted.
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(clWhite));
    EXPECT_EQ(colorName(cell(5)->Color()), colorName(HighlightColor));
    EXPECT_EQ(focusedCell(), 5);
}

// The caret positions count letters within cell 3: 0 is before its one letter and 1 after it.
struct EditingKeyCase : NamedCase {
    Qt::Key key;
    const char16_t *text;
    int caretBefore;
    const char16_t *cellAfter;
    int caretAfter;
    bool rowOneRightAfter; // cells 1 to 5 spell "тонна" once the key has acted
};

class KeyThatTypesNothing : public MainWindowTest,
                            public testing::WithParamInterface<EditingKeyCase> { };

// Row 1 is filled without any key, so no check has run yet: the release's check is the
// first that can show row 1's mark.
TEST_P(KeyThatTypesNothing, EditsInPlaceAndItsReleaseRunsTheCheck)
{
    const EditingKeyCase &c = GetParam();
    clickCell(3);
    const QString row1 = answer(1);
    for (int n = 1; n <= 5; ++n)
        cell(n)->setText(row1.mid(n - 1, 1));
    // Has to follow setText, which leaves the caret at the end of the text.
    cell(3)->setCursorPosition(c.caretBefore);
    // The focus must not arrive in cell 4, and an unchanged colour there shows that it did not.
    const TColor colour4 = cell(4)->Color();

    keyDown(c.key, QString::fromStdU16String(c.text));
    EXPECT_EQ(focusedCell(), 3);
    EXPECT_EQ(Form1->Crossword.CurrentCell, 3);
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(colour4));
    EXPECT_FALSE(Form1->v[1]->Visible()) << "the press runs no check";
    EXPECT_EQ(cell(3)->text(), QString::fromStdU16String(c.cellAfter));
    EXPECT_EQ(cell(3)->cursorPosition(), c.caretAfter);

    keyUp(c.key, QString::fromStdU16String(c.text));
    // The four caret keys leave "тонна" whole, so the release shows the mark and SolvedCount
    // becomes 1. Delete takes "н" out of cell 3, the row is wrong, and the count stays 0.
    EXPECT_EQ(Form1->v[1]->Visible(), c.rowOneRightAfter);
    EXPECT_EQ(Form1->Crossword.SolvedCount, c.rowOneRightAfter ? 1 : 0);
}

// Each caret key starts from the side where it has room to move: Left and Home from 1, Right and
// End from 0. Delete does carry a character, 0x7f, and must still edit in place instead of being
// refused.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyThatTypesNothing,
    testing::Values(EditingKeyCase { "Left", Qt::Key_Left, u"", 1, u"н", 0, true },
                    EditingKeyCase { "Right", Qt::Key_Right, u"", 0, u"н", 1, true },
                    EditingKeyCase { "Home", Qt::Key_Home, u"", 1, u"н", 0, true },
                    EditingKeyCase { "End", Qt::Key_End, u"", 0, u"н", 1, true },
                    EditingKeyCase { "DeleteRemovesTheFollowingLetter", Qt::Key_Delete, u"\x7f", 0,
                                     u"", 0, false }),
    ByCaseName);

TEST_F(MainWindowTest, EscInACellEmptiesItMovesTheFocusOnAndEndsTheProgram)
{
    clickCell(3);
    typeChar(u'н');
    clickCell(3);
    // sendKey does not wait for the focus as keyDown does, so the wait is made here, before the
    // loop starts.
    ASSERT_TRUE(waitForMainWindowFocus());
    // Only the press is sent: Esc has to end the program without its release.
    EXPECT_TRUE(endsTheProgram(
        [] { sendKey(true, mainWindow(), Qt::Key_Escape, QStringLiteral("\x1b")); }));
    EXPECT_EQ(cell(3)->text(), QString());
    // The form remembers its focus widget even when its window is no longer the active one,
    // whereas focusedCell asks the application and could return 0 by now.
    EXPECT_EQ(Form1->focusWidget(), cell(4)) << "the cell's handler moved the focus on";
    EXPECT_EQ(colorName(cell(4)->Color()), colorName(HighlightColor));
    EXPECT_EQ(Form1->Crossword.CurrentCell, 3);
}

struct ButtonCase : NamedCase {
    int backtabs; // Shift+Tab from cell 1: the close button, then the hint button
    bool click;
};

class OnAButton : public MainWindowTest, public testing::WithParamInterface<ButtonCase> { };

TEST_P(OnAButton, TheKeyOrClickEndsTheProgramWithoutAHint)
{
    const ButtonCase &c = GetParam();
    // One step back from cell 1 reaches Button2, two reach Button1, so the count also picks the
    // button below.
    for (int i = 0; i < c.backtabs; ++i)
        pressKey(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    QWidget *button = c.backtabs == 2 ? Form1->Button1 : Form1->Button2;
    ASSERT_EQ(QApplication::focusWidget(), button)
        << "the buttons stand before the cells in the tab order";
    EXPECT_TRUE(endsTheProgram([&] {
        if (c.click)
            clickThroughWindow(button);
        else
            sendKey(true, mainWindow(), Qt::Key_Escape, QStringLiteral("\x1b"));
    }));
    // Esc on the focused hint button must not act as a press of that button.
    EXPECT_EQ(Form1->Crossword.HintCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OnAButton,
                         testing::Values(ButtonCase { "EscOnTheHintButton", 2, false },
                                         ButtonCase { "EscOnTheCloseButton", 1, false },
                                         ButtonCase { "ClickOnTheCloseButton", 1, true }),
                         ByCaseName);

} // namespace

namespace {

// The edit box's own menu (undo, cut, copy, paste...) is in the language of the program.
TEST_F(MainWindowTest, TheCellsOwnMenuSpeaksRussian)
{
    // Qt hands the menu over to the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(cell(1)->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    // With no texts the loop below would check nothing and the test would pass.
    ASSERT_FALSE(texts.isEmpty());
    for (const QString &text : texts) {
        const bool cyrillic = std::any_of(text.begin(), text.end(), [](QChar ch) {
            // The range runs from А to я. One such letter is enough, so a shortcut in Latin
            // letters beside the Russian text does not fail the test.
            return ch.unicode() >= 0x0410 && ch.unicode() <= 0x044F;
        });
        EXPECT_TRUE(cyrillic) << text.toStdString();
    }
}

} // namespace

namespace {

// The image's top left corner shows the top left corner of place, which is given in the form's
// coordinates.
QImage renderedAt(const QRect &place)
{
    QImage image(place.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Filled first, two renderings can differ only in what
    // the form drew.
    image.fill(Qt::black);
    Form1->render(&image, QPoint(), QRegion(place));
    return image;
}

} // namespace

// Once painted, the background is decoded again only where a repaint needs it, and a place
// decoded once is kept: a mark that shows and hides again and again leaves the board behind
// it as it was at start, whichever way the background was drawn.
TEST_F(MainWindowTest, AMarkThatComesAndGoesLeavesTheBoardBehindItAsItWas)
{
    typeText(answer(1));
    ASSERT_TRUE(Form1->v[1]->Visible());
    const QRect place = Form1->v[1]->BoundsRect();
    const QImage withMark = renderedAt(place);
    // Repeated because the first repaint may have to decode the background, while later ones can
    // use what was kept.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        clickCell(1);
        // It replaces the first letter, so row 1 is no longer right and its mark goes.
        typeChar(QChar(0x44A)); // a hard sign, which no answer holds
        ASSERT_FALSE(Form1->v[1]->Visible());
        const QImage without = renderedAt(place);
        EXPECT_NE(without, withMark) << "the mark is still drawn";
        // The expected pixels come from the picture itself, not from an earlier rendering that
        // could share the same error. Subtracting Image2's position turns form coordinates into
        // the picture's: with Image2 at 10, a mark at 30 covers the picture from 20.
        const QImage background
            = DecodeJpeg(PictureData(QStringLiteral("background.jpg")))
                  .copy(place.translated(-Form1->Image2->Left(), -Form1->Image2->Top()));
        // Images of different formats compare as unequal even when they look alike, so the picture
        // is brought to the format that renderedAt uses.
        EXPECT_EQ(without, background.convertToFormat(QImage::Format_RGB32));
        // The hard sign moved the focus to cell 2, so cell 1 has to be clicked again before its
        // letter is put back.
        clickCell(1);
        typeChar(QChar(0x442)); // т, the row right again
        ASSERT_TRUE(Form1->v[1]->Visible());
        EXPECT_EQ(renderedAt(place), withMark);
    }
}
