// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// dialog_test.cpp: the hint, the check with its marks and congratulation, and the message
// dialog as the main window shows it.
#include "harness.h"

#include "texts.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

std::string bytes(const char16_t *text)
{
    return cp1251::Encode(text).value();
}

// Types the whole solution from cell 1; the last letter's release finds the board complete.
class CompleteBoardTest : public MainWindowTest {
protected:
    void completeBoard(CloseBy way = CloseBy::OkClick)
    {
        // Has to come before the typing, because the dialog opens inside typeText, on the release
        // of the last letter.
        dialogs.expect(way);
        typeText(solution());
    }

    // The marks shown are exactly those of the rows listed, each beside its number label.
    void expectMarks(std::initializer_list<int> rightRows)
    {
        // Goes through all rows, not just the listed ones, so a mark that shows for an unlisted
        // row fails too.
        for (int k = 1; k <= SlotCount; ++k) {
            const bool right = std::find(rightRows.begin(), rightRows.end(), k) != rightRows.end();
            EXPECT_EQ(Form1->v[k]->Visible(), right) << "mark " << k;
            // A hidden mark has no position to keep, so only its visibility is checked.
            if (!right)
                continue;
            // Row 10 has a wider gap than the others: where c[k] has Left 100, the mark is
            // expected at 70 for row 10 and at 80 for rows 1 to 9.
            const int gap = k == 10 ? 30 : 20;
            EXPECT_EQ(Form1->v[k]->Left(), Form1->c[k]->Left() - gap) << "mark " << k;
            EXPECT_EQ(Form1->v[k]->Top(), cell(Form1->Crossword.FirstCell(k))->y())
                << "mark " << k << " stands at its row's top";
        }
    }
};

// One hint request. clickedCell is also the CurrentCell expected afterwards, so 0 stands both for
// no click and for no current cell.
struct HintCase : NamedCase {
    int clickedCell; // 0: none
    // Has an effect only when clickedCell is not 0.
    bool typeIntoIt;
    const char16_t *expected;
};

class HintButton : public MainWindowTest, public testing::WithParamInterface<HintCase> { };

TEST_P(HintButton, ShowsTheAnswerOfTheRowThatHoldsTheCurrentCell)
{
    const HintCase &c = GetParam();
    if (c.clickedCell) {
        clickCell(c.clickedCell);
        // Typing moves the input on to the next cell, but CurrentCell is expected to stay on the
        // cell typed into. After a letter in cell 5 the hint is therefore still for row 1,
        // although cell 6 begins row 2. The letter is a wrong one, so the hint does not depend on
        // the row being right.
        if (c.typeIntoIt)
            typeChar(u'ж');
    }
    dialogs.expect(CloseBy::OkClick);
    click(Form1->Button1);

    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].Caption, texts::HintCaption.str());
    EXPECT_EQ(dialogs.seen()[0].Text, bytes(c.expected));
    EXPECT_EQ(Form1->Crossword.HintCount, 1);
    EXPECT_EQ(Form1->Crossword.CurrentCell, c.clickedCell) << "the hint names no cell";
}

// Rows take consecutive cells: "тонна" fills 1 to 5, "куб" 6 to 8, the 16 letters of row 9 fill 54
// to 69 and the 10 letters of row 10 fill 70 to 79. The cases thus sit on the edges of rows, where
// a lookup that is off by one would give the neighbour's answer.
INSTANTIATE_TEST_SUITE_P(
    Rows, HintButton,
    testing::Values(HintCase { "BeforeAnyCellWasNamedShowsRowOne", 0, false, u"тонна" },
                    HintCase { "AfterTheLastLetterOfRowOneShowsRowOne", 5, true, u"тонна" },
                    HintCase { "OnTheFirstCellOfRowTwo", 6, false, u"куб" },
                    HintCase { "OnTheFirstCellOfRowNine", 54, false, u"переместительный" },
                    HintCase { "OnTheLastCell", 79, false, u"правильная" }),
    ByCaseName);

TEST_F(MainWindowTest, AfterAHintTheFocusStaysOnTheHintButtonWhichEnterAndTheBlankPressAgain)
{
    // Cell 7 lies inside row 2, so each of the three hints below must be "куб".
    clickCell(7);
    dialogs.expect(CloseBy::OkClick);
    click(Form1->Button1);
    ASSERT_TRUE(waitForMainWindowFocus());
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);

    // The focus is on the button, so this letter must reach no cell and must not move CurrentCell
    // away from 7.
    typeChar(u'к');
    for (int n = 1; n <= 79; ++n)
        EXPECT_TRUE(cell(n)->text().isEmpty()) << "cell " << n;
    EXPECT_EQ(Form1->Crossword.CurrentCell, 7);
    EXPECT_EQ(dialogs.seen().size(), 1u) << "a letter on the hint button shows nothing";

    // Each expectation is for one showing, so Enter and the blank each get their own, set just
    // before the key.
    dialogs.expect(CloseBy::OkClick);
    pressKey(Qt::Key_Return, QStringLiteral("\r"));
    dialogs.expect(CloseBy::OkClick);
    pressKey(Qt::Key_Space, QStringLiteral(" "));

    ASSERT_EQ(dialogs.seen().size(), 3u);
    for (const DialogSeen &d : dialogs.seen()) {
        EXPECT_EQ(d.Caption, texts::HintCaption.str());
        EXPECT_EQ(d.Text, bytes(u"куб"));
    }
    EXPECT_EQ(Form1->Crossword.HintCount, 3) << "every press counts";
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
}

// hintsBefore is the number of hints taken before the board is filled in; expected is the
// congratulation that follows.
struct CompletionCase : NamedCase {
    int hintsBefore;
    const char16_t *expected;
};

class Completion : public CompleteBoardTest, public testing::WithParamInterface<CompletionCase> { };

TEST_P(Completion, TheLastLetterShowsTheCongratulationWithEveryMark)
{
    const CompletionCase &c = GetParam();
    for (int i = 0; i < c.hintsBefore; ++i) {
        dialogs.expect(CloseBy::OkClick);
        click(Form1->Button1);
    }
    // A hint leaves the focus on the hint button, where letters reach no cell. Clicking cell 1
    // puts the typing back at the start of the solution.
    if (c.hintsBefore)
        clickCell(1);
    completeBoard();

    // Every hint is a showing as well: two hints and the congratulation make three, with the
    // congratulation last.
    ASSERT_EQ(dialogs.seen().size(), std::size_t(c.hintsBefore + 1));
    EXPECT_EQ(dialogs.seen().back().Caption, texts::DoneCaption.str());
    EXPECT_EQ(dialogs.seen().back().Text, bytes(c.expected));
    EXPECT_LT(dialogs.seen().back().LabelBounds.right(), 240)
        << "shown in full, left of the picture";
    EXPECT_EQ(Form1->Crossword.SolvedCount, 10);
    expectMarks({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    // The last letter goes into cell 79 and the input then moves on to cell 1, so that is the cell
    // to which the dialog gives the focus back.
    EXPECT_EQ(focusedCell(), 1) << "the focus returns to the cell that had it";
}

// One hint is enough to change the text, and a second one changes nothing more.
INSTANTIATE_TEST_SUITE_P(
    Hints, Completion,
    testing::Values(CompletionCase { "WithoutAHint", 0, u"Отлично!" },
                    CompletionCase { "AfterOneHint", 1, u"С подсказкой и я бы сумел!" },
                    CompletionCase { "AfterTwoHints", 2, u"С подсказкой и я бы сумел!" }),
    ByCaseName);

TEST_F(CompleteBoardTest, MarksShowExactlyForTheRowsThatHoldTheirWord)
{
    // Row 2 is typed wrong: "кух" for "куб".
    typeText(answer(1) + QStringLiteral("кух") + answer(3));
    // Only three of the ten rows are filled in here, so no dialog is expected at any point of this
    // test.
    expectMarks({ 1, 3 });
    EXPECT_EQ(Form1->Crossword.SolvedCount, 2);

    // Cell 8 holds the wrong "х". Typing over it must replace the letter and bring up the mark of
    // row 2 without touching rows 1 and 3.
    clickCell(8);
    typeChar(u'б');
    expectMarks({ 1, 2, 3 });

    // The reverse step: "д" replaces the "т" of "тонна", so row 1 loses its mark and the count
    // falls from 3 back to 2.
    clickCell(1);
    typeChar(u'д');
    expectMarks({ 2, 3 });
    EXPECT_EQ(Form1->Crossword.SolvedCount, 2);
}

struct CloseCase : NamedCase {
    CloseBy way;
    // All showings of the dialog, the first one included.
    int showings;
};

class ClosingTheCompletionDialog : public CompleteBoardTest,
                                   public testing::WithParamInterface<CloseCase> { };

// Enter closes the dialog when it goes down; its release reaches the cell, whose check finds
// the board still complete. The other ways finish inside the dialog.
TEST_P(ClosingTheCompletionDialog, BringsItBackOnlyWhenEnterWasUsed)
{
    const CloseCase &c = GetParam();
    completeBoard(c.way);
    if (c.way == CloseBy::EnterPress) {
        // The second showing opens inside keyUp, so its expectation must be in place before the
        // release is sent.
        dialogs.expect(CloseBy::OkClick);
        keyUp(Qt::Key_Return, QStringLiteral("\r"));
    }
    ASSERT_EQ(dialogs.seen().size(), std::size_t(c.showings));
    for (const DialogSeen &d : dialogs.seen())
        EXPECT_EQ(d.Caption, texts::DoneCaption.str());
    // Cell 1 has the focus once the dialog is closed, so a character from Enter would land there;
    // the cell must still hold "т".
    EXPECT_EQ(cell(1)->text(), answer(1).left(1)) << "Enter never reached the cell as a character";
    EXPECT_FALSE(Form2->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTheCompletionDialog,
                         testing::Values(CloseCase { "Enter", CloseBy::EnterPress, 2 },
                                         CloseCase { "OkClick", CloseBy::OkClick, 1 },
                                         CloseCase { "Blank", CloseBy::Blank, 1 },
                                         CloseCase { "CloseBox", CloseBy::CloseBox, 1 },
                                         CloseCase { "UnmappedByAnotherClient",
                                                     CloseBy::UnmappedByAnotherClient, 1 },
                                         CloseCase { "DestroyedByAnotherClient",
                                                     CloseBy::DestroyedByAnotherClient, 1 }),
                         ByCaseName);

struct TakenOffCase : NamedCase {
    TakenOff how;
    bool endsTheRun;
};

class TheMainWindowTakenOffTheScreen : public MainWindowTest,
                                       public testing::WithParamInterface<TakenOffCase> { };

// Unmapped by another client, the main window shows again and takes the keys; destroyed, it
// ends the run, so that the display comes back.
TEST_P(TheMainWindowTakenOffTheScreen, ShowsAgainOrEndsTheRun)
{
    const TakenOffCase &c = GetParam();
    // Fills cell 1 and moves the input to cell 2, so that the letter typed later shows whether
    // both the text and the place were kept.
    typeChar(u'т');
    const bool ended = endsTheProgram([&c] { takeOffScreen(Form1, c.how); });
    EXPECT_EQ(ended, c.endsTheRun);
    // The remaining checks need a main window that is still there, so they apply only to the
    // unmapped case.
    if (c.endsTheRun)
        return;
    EXPECT_TRUE(Form1->isVisible());
    ASSERT_TRUE(waitForMainWindowFocus()) << "the main window did not take the keys again";
    typeChar(u'о');
    EXPECT_EQ(cell(1)->text(), QStringLiteral("т"));
    EXPECT_EQ(cell(2)->text(), QStringLiteral("о"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TheMainWindowTakenOffTheScreen,
    testing::Values(TakenOffCase { "Unmapped", TakenOff::Unmapped, false },
                    TakenOffCase { "Destroyed", TakenOff::Destroyed, true }),
    ByCaseName);

struct ReleaseCase : NamedCase {
    Qt::Key key;
};

class OnACompleteBoard : public CompleteBoardTest,
                         public testing::WithParamInterface<ReleaseCase> { };

TEST_P(OnACompleteBoard, ReleasingAKeyThatTypesNothingShowsTheDialogAgain)
{
    completeBoard();
    dialogs.expect(CloseBy::OkClick);
    keyDown(GetParam().key, {}, Qt::NoModifier);
    // The board is checked on the release of a key, so the count must not change between press and
    // release.
    EXPECT_EQ(dialogs.seen().size(), 1u) << "the press alone shows nothing";
    keyUp(GetParam().key, {}, Qt::NoModifier);
    ASSERT_EQ(dialogs.seen().size(), 2u);
    // No hint was taken, so the repeated dialog praises again.
    EXPECT_EQ(dialogs.seen()[1].Text, texts::Praise.str());
}

INSTANTIATE_TEST_SUITE_P(Keys, OnACompleteBoard,
                         testing::Values(ReleaseCase { "Shift", Qt::Key_Shift },
                                         ReleaseCase { "Right", Qt::Key_Right }),
                         ByCaseName);

struct SpoilCase : NamedCase {
    char16_t typed;
};

class SpoilingARightRow : public CompleteBoardTest,
                          public testing::WithParamInterface<SpoilCase> { };

TEST_P(SpoilingARightRow, HidesItsMarkAndShowsNoDialog)
{
    completeBoard();
    clickCell(3);
    typeChar(QChar(GetParam().typed));
    // The one showing is that of completeBoard; the changed letter must add none.
    EXPECT_EQ(dialogs.seen().size(), 1u);
    // Cell 3 belongs to row 1, so only that mark goes and SolvedCount drops from 10 to 9.
    expectMarks({ 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    EXPECT_EQ(Form1->Crossword.SolvedCount, 9);
}

// A digit is not accepted as a letter, yet it must cost the row its mark just as a wrong letter
// does.
INSTANTIATE_TEST_SUITE_P(Keys, SpoilingARightRow,
                         testing::Values(SpoilCase { "ADifferentLetter", u'х' },
                                         SpoilCase { "ARejectedDigit", u'7' }),
                         ByCaseName);

TEST_F(CompleteBoardTest, RetypingARightLetterShowsTheDialogAgain)
{
    completeBoard();
    clickCell(3);
    dialogs.expect(CloseBy::OkClick);
    // The index counts from 0, so [2] is the third letter, "н", which cell 3 already holds. The
    // row stays right and the check on release finds the board complete once more.
    typeChar(answer(1)[2]);
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

TEST_F(MainWindowTest, WhileTheDialogIsUpTheMainWindowTakesNoInput)
{
    // Runs while the dialog is up. The keys go straight to the main window's handle and not to the
    // window with the focus, so the test depends on the main window being blocked, not on where
    // the focus is.
    const auto knock = [] {
        QWindow *main = Form1->windowHandle();
        for (const auto &[key, text] : { std::pair { Qt::Key(0x410), QStringLiteral("а") },
                                         std::pair { Qt::Key_Escape, QStringLiteral("\x1b") },
                                         std::pair { Qt::Key_Tab, QStringLiteral("\t") } }) {
            sendKey(true, main, key, text);
            sendKey(false, main, key, text);
        }
        clickThroughWindow(Form1->Cells[10]);
        clickThroughWindow(Form1->Button1);
    };
    dialogs.expect(CloseBy::OkClick, knock);
    EXPECT_FALSE(endsTheProgram([this] { click(Form1->Button1); }));

    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].BlocksOtherWindows);
    // A click on the hint button that got through would make this 2.
    EXPECT_EQ(Form1->Crossword.HintCount, 1);
    EXPECT_EQ(Form1->Crossword.CurrentCell, 0);
    for (int n = 1; n <= 79; ++n) {
        EXPECT_TRUE(cell(n)->text().isEmpty()) << "cell " << n;
        // Cell 1 is tested first because the highlight takes precedence over the key-cell colour.
        // It is still the highlighted cell although the focus is on the button.
        const TColor expected = n == 1 ? HighlightColor : isKeyCell(n) ? KeyColor : clWindow;
        EXPECT_EQ(colorName(cell(n)->Color()), colorName(expected)) << "cell " << n;
    }
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
}

TEST_F(MainWindowTest, EscInTheDialogLeavesItOpenAndTheProgramRunning)
{
    dialogs.expect(CloseBy::EscThenOk);
    EXPECT_FALSE(endsTheProgram([this] { click(Form1->Button1); }));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].OpenAfterEsc);
}

TEST_F(MainWindowTest, TheDialogIsCentredFirstAndThenReappearsWhereItWasMoved)
{
    const QPoint moved(100, 120);
    // The move is made while the dialog is up, and the second showing has no such step, so its
    // place can only come from the first.
    dialogs.expect(CloseBy::OkClick, [&] { Form2->move(moved); });
    click(Form1->Button1);
    dialogs.expect(CloseBy::OkClick);
    click(Form1->Button1);

    ASSERT_EQ(dialogs.seen().size(), 2u);
    const QRect first = dialogs.seen()[0].Frame;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(Form2->size(), QSize(400, 174)) << "the client area";
    // Centring goes by the outer frame, not the client area: a frame of 402 by 194 on a 1024 by
    // 768 screen would stand at (311, 287).
    EXPECT_EQ(first.topLeft(),
              QPoint((screen.width() - first.width()) / 2, (screen.height() - first.height()) / 2));
    EXPECT_EQ(dialogs.seen()[1].Frame.topLeft(), moved);
}

TEST_F(MainWindowTest, TheDialogTextGrowsToTheRightFromLeftEight)
{
    // The message line's font: Arial, bold, 16 pixels.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    const QFontMetrics metrics(font);
    std::vector<std::pair<int, int>> seenWidths;
    // The cells are ordered by the length of their answers, 3, 5 and 16 letters, which the width
    // comparisons after the loop rely on.
    for (const int n : { 6, 1, 54 }) {
        clickCell(n);
        dialogs.expect(CloseBy::OkClick);
        click(Form1->Button1);
        const DialogSeen &d = dialogs.seen().back();
        // The recorded text is in cp1251 and the font metrics need Unicode, so it is decoded
        // before it is measured.
        const QString text = QString::fromStdU16String(cp1251::Decode(d.Text));
        EXPECT_EQ(d.LabelBounds.topLeft(), QPoint(8, 16)) << "cell " << n;
        EXPECT_EQ(d.LabelBounds.width(), metrics.horizontalAdvance(text)) << "cell " << n;
        // One line high, whatever the stand-in font's leading.
        EXPECT_GE(d.LabelBounds.height(), metrics.height()) << "cell " << n;
        // Less than two lines high means that the text was not wrapped, even for the longest
        // answer.
        EXPECT_LT(d.LabelBounds.height(), 2 * metrics.height()) << "cell " << n;
    }
    const auto &seen = dialogs.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen[0].LabelBounds.width(), seen[1].LabelBounds.width()) << "куб, тонна";
    EXPECT_LT(seen[1].LabelBounds.width(), seen[2].LabelBounds.width())
        << "тонна, переместительный";
    EXPECT_LT(seen[2].LabelBounds.right(), 240) << "the longest answer stays left of the picture";
}

} // namespace
