// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// longsession_test.cpp: what a long session at the board must survive: a key held down on
// the completion dialog, and cells emptied over and over.
#include "harness.h"

#include "texts.h"

#include <QTest>

namespace {

// How a platform repeats a key held down: as pairs of a release and a press, both marked as
// repeats, or (X, when asked to) as presses alone, unmarked. Either way one plain release
// follows when the key comes up.
struct RepeatCase : NamedCase {
    bool pairs;
};

class HoldingEnter : public MainWindowTest, public testing::WithParamInterface<RepeatCase> {
protected:
    void repeat(Qt::Key key, const QString &text, int times, QWindow *window = mainWindow())
    {
        for (int i = 0; i < times; ++i) {
            if (GetParam().pairs)
                QTest::simulateEvent(window, false, key, Qt::NoModifier, text, true);
            QTest::simulateEvent(window, true, key, Qt::NoModifier, text, GetParam().pairs);
        }
    }
};

TEST_P(HoldingEnter, OnTheCompletionDialogKeepsTheBoardAndItsReleaseShowsTheDialogAgain)
{
    dialogs.expect(CloseBy::EnterPress);
    typeText(solution());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    ASSERT_TRUE(waitForMainWindowFocus());
    ASSERT_EQ(focusedCell(), 1);

    repeat(Qt::Key_Return, QStringLiteral("\r"), 20);
    for (int n = 1; n <= 79; ++n)
        ASSERT_EQ(cell(n)->text(), solution().mid(n - 1, 1)) << "cell " << n;
    EXPECT_EQ(focusedCell(), 1) << "a repeat of the key moved the focus";

    dialogs.expect(CloseBy::OkClick);
    keyUp(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(dialogs.seen().size(), 2u) << "the release finds the board complete";
    EXPECT_EQ(dialogs.seen()[1].Caption, texts::DoneCaption.str());

    // Once up, the key is an ordinary key again.
    pressKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(cell(1)->text().isEmpty());
    EXPECT_EQ(focusedCell(), 2);
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

// Enter still held from the showing that its press closed, the release of Shift brings the
// dialog back: Enter repeats into it and comes up there, and only then closes it.
TEST_P(HoldingEnter, KeepsTheCompletionDialogUpThatAnotherKeyBroughtBack)
{
    dialogs.expect(CloseBy::EnterPress);
    typeText(solution());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    bool upAfterRepeats = false;
    dialogs.expect(CloseBy::Enter, [&] {
        repeat(Qt::Key_Return, QStringLiteral("\r"), 20, Form2->windowHandle());
        upAfterRepeats = dialogIsUp();
        sendKey(false, Form2->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
    });
    pressKey(Qt::Key_Shift);
    ASSERT_EQ(dialogs.seen().size(), 2u) << "the release of Shift finds the board complete";
    EXPECT_TRUE(upAfterRepeats) << "a repeat of the held Enter closed the dialog";
    EXPECT_FALSE(Form2->isVisible()) << "Enter, pressed anew, did not close the dialog";
}

INSTANTIATE_TEST_SUITE_P(Repeats, HoldingEnter,
                         testing::Values(RepeatCase { { "AsMarkedReleaseAndPressPairs" }, true },
                                         RepeatCase { { "AsUnmarkedPressesAlone" }, false }),
                         ByCaseName);

TEST_F(MainWindowTest, AnEmptiedCellKeepsNoUndoStep)
{
    // Emptied by a refused character and by Backspace, each after a letter was typed there.
    const struct {
        const char *name;
        Qt::Key key;
        QString text;
    } keys[] = { { "the digit 5", Qt::Key_5, QStringLiteral("5") },
                 { "Backspace", Qt::Key_Backspace, QStringLiteral("\b") } };
    for (const auto &[name, key, text] : keys) {
        clickCell(3);
        typeChar(u'р');
        clickCell(3);
        pressKey(key, text);
        EXPECT_TRUE(cell(3)->text().isEmpty()) << name;
        EXPECT_FALSE(cell(3)->isUndoAvailable())
            << "emptying cell 3 with " << name << " left an undo step";
    }
}

} // namespace
