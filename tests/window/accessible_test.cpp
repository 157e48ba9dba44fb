// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// accessible_test.cpp: the windows as a screen reader sees them: the main window's name, the
// dialog's message, the marks, and the focus that a click gives.
#include "harness.h"

#include <QAccessible>
#include <QTest>

#include <vector>

namespace {

// Qt's accessibility cache owns the interface it returns, so the tests keep plain pointers and
// delete none of them.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The children of Form1's interface with that role, in the tree's order.
std::vector<QAccessibleInterface *> childrenOfRole(QAccessible::Role role)
{
    std::vector<QAccessibleInterface *> found;
    QAccessibleInterface *form = accessible(Form1);
    for (int i = 0; i < form->childCount(); ++i) {
        if (form->child(i)->role() == role)
            found.push_back(form->child(i));
    }
    return found;
}

TEST_F(MainWindowTest, TheMainWindowIsNamedByTheCrosswordsTitleAsOnePhrase)
{
    EXPECT_EQ(accessible(Form1)->text(QAccessible::Name), QStringLiteral("Кроссворд \"Тамбирелла\""));
    EXPECT_NE(Form1->windowTitle(), accessible(Form1)->text(QAccessible::Name))
        << "the task bar's title is not the screen reader's name";
}

struct MessageCase : NamedCase {
    int clickedCell; // the hint for its row; 0: the board completed without a hint
    const char16_t *message;
};

class DialogDescription : public MainWindowTest,
                          public testing::WithParamInterface<MessageCase> { };

TEST_P(DialogDescription, IsItsMessageWhateverItsLength)
{
    const MessageCase &c = GetParam();
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    // The plan is laid before the input that opens the dialog. The dialog's interface is read
    // inside the callback, and the copies in description and role are checked once the input has
    // returned.
    dialogs.expect(CloseBy::OkClick, [&] {
        description = accessible(Form2)->text(QAccessible::Description);
        role = accessible(Form2)->role();
    });
    // Cell 9 takes the hint branch: the cell is clicked, then Button1, and the message is the word
    // "периметр". Zero types the whole solution instead, which brings the praise.
    if (c.clickedCell) {
        clickCell(c.clickedCell);
        click(Form1->Button1);
    } else {
        typeText(solution());
    }
    // Stops the case here if no dialog came, since description and role would still hold their
    // starting values and the checks below would mislead.
    ASSERT_TRUE(dialogs.allPlansUsed());
    EXPECT_EQ(role, QAccessible::Dialog);
    EXPECT_EQ(description, QString::fromUtf16(c.message));
    EXPECT_EQ(accessible(Form1)->text(QAccessible::Description), QString())
        << "the main window is no dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DialogDescription,
    testing::Values(MessageCase { "HintOfOneWord", 9, u"периметр" },
                    MessageCase { "PraiseOfOneWord", 0, u"Отлично!" }),
    ByCaseName);

TEST_F(MainWindowTest, AMarkIsANotificationThatReadsItsRowSolvedWhileShown)
{
    const std::vector<QAccessibleInterface *> marks = childrenOfRole(QAccessible::Notification);
    // The marks are indexed below, so a wrong count must end the test.
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_TRUE(childrenOfRole(QAccessible::Graphic).empty());
    for (QAccessibleInterface *mark : marks)
        EXPECT_TRUE(mark->state().invisible);
    // The interfaces fetched before typing are asked again afterwards, so they must report the
    // mark's present state. The vector counts from 0 and rows from 1: marks[0] belongs to row 1,
    // and marks[1], for row 2, must stay hidden and nameless.
    typeText(answer(1));
    EXPECT_FALSE(marks[0]->state().invisible);
    EXPECT_EQ(marks[0]->text(QAccessible::Name), QStringLiteral("строка 1 решена"));
    EXPECT_TRUE(marks[1]->state().invisible);
    EXPECT_EQ(marks[1]->text(QAccessible::Name), QString());
}

TEST_F(MainWindowTest, AClickGivesTheCellTheFocusAsTheButtonComesUp)
{
    QWindow *window = mainWindow();
    // The mouse events go to the window, not to the cell, so the cell's centre is given in Form1's
    // coordinates.
    const QPoint centre = cell(30)->mapTo(Form1, cell(30)->rect().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(focusedCell(), 1) << "a screen reader looks at the press before the focus moves";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(focusedCell(), 30);
    // The crossword's own current cell must move together with the keyboard focus.
    EXPECT_EQ(Form1->Crossword.CurrentCell, 30);
}

} // namespace
