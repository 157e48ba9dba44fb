// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// framed_dialog_test.cpp: the message dialog where the screen is shown inside a window that
// covers the output: it stands in that window, in the frame that the program draws.
#include "harness.h"

#include "application.h"
#include "display.h"
#include "toolframe.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr int Wait = 2000;

// The dialog's outer size, its client area and the frame, and where it stands first: centred
// on the 1024 x 768 screen.
constexpr QSize OuterSize(402, 194);
constexpr QPoint Centred((1024 - 402) / 2, (768 - 194) / 2);

QWidget *output()
{
    return Form1->window();
}

QWindow *outputWindow()
{
    return output()->windowHandle();
}

QPoint onOutput(QWidget *widget, QPoint at)
{
    return widget->mapTo(output(), at);
}

QPoint framePlace()
{
    return onOutput(Form2->ToolFrame(), QPoint());
}

void key(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    sendKey(true, outputWindow(), key, text, modifiers);
    sendKey(false, outputWindow(), key, text, modifiers);
}

class FramedDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The output is the size of the offscreen screen, the screen shown on it as large.
        ShowScreenOnOutput({ 1024, 768, 0, 0 }, { 1024, 768, 0, 0 });
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        ASSERT_NE(output(), Form1) << "the main form stands in no output window";
        Form1->Show();
        output()->show();
        output()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return cell(1)->hasFocus(); }, Wait))
            << "the activation did not put the focus into cell 1";
        focusHintButton();
    }

    void TearDown() override
    {
        Application->DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
    }

    static TEdit *cell(int n) { return Form1->Cells[n]; }

    static void focusHintButton()
    {
        Form1->Button1->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Form1->Button1->hasFocus());
    }

    // Presses the hint button and runs whileUp once the dialog is up, inside its modal loop.
    // True when the dialog closed by itself after that; one still up after stayUp
    // milliseconds is closed and gives false.
    static bool showHint(const std::function<void()> &whileUp, int stayUp = Wait)
    {
        bool ran = false;
        bool closedByGuard = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            closedByGuard = true;
            Form2->Close();
        });
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran || !dialogIsUp())
                return;
            ran = true;
            guard.start(stayUp);
            whileUp();
        });
        poll.start();
        key(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(ran) << "the dialog was not shown";
        EXPECT_FALSE(Form2->isVisible());
        return ran && !closedByGuard;
    }

    static void expectBackOnTheBoard()
    {
        EXPECT_FALSE(Application->Terminated()) << "the run ended";
        EXPECT_TRUE(Form1->Button1->hasFocus()) << "the focus is not back on the hint button";
    }
};

TEST_F(FramedDialogTest, StandsCentredOnTheScreenAboveTheBoardWithOkFocused)
{
    EXPECT_TRUE(showHint([] {
        EXPECT_EQ(Form2->window(), output());
        ASSERT_NE(Form2->ToolFrame(), nullptr);
        EXPECT_EQ(Form2->ToolFrame()->size(), OuterSize);
        EXPECT_EQ(framePlace(), Centred);
        EXPECT_EQ(onOutput(Form2, QPoint()), Centred + QPoint(1, 19)) << "the client area";
        EXPECT_EQ(Form2->size(), QSize(400, 174));
        EXPECT_EQ(QApplication::widgetAt(output()->mapToGlobal(onOutput(Form2->Button1, { 5, 5 }))),
                  Form2->Button1)
            << "the dialog is not above the board";
        EXPECT_TRUE(Form2->Button1->hasFocus());
        EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Подсказка"));
        Form2->Button1->click();
    }));
    expectBackOnTheBoard();
}

struct CloseCase : NamedCase {
    std::function<void()> close;
};

class ClosingTheFramedDialog : public FramedDialogTest,
                               public testing::WithParamInterface<CloseCase> { };

TEST_P(ClosingTheFramedDialog, ClosesItOnlyAndGivesTheFocusBack)
{
    EXPECT_TRUE(showHint([] { GetParam().close(); })) << "the dialog stayed up";
    expectBackOnTheBoard();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTheFramedDialog,
    testing::Values(CloseCase { "OkClick",
                                [] {
                                    clickThroughWindow(Form2->Button1);
                                } },
                    CloseCase { "Enter",
                                [] {
                                    sendKey(true, outputWindow(), Qt::Key_Return, "\r");
                                } },
                    CloseCase { "Blank",
                                [] {
                                    key(Qt::Key_Space, QStringLiteral(" "));
                                } },
                    CloseCase { "CloseBox",
                                [] {
                                    TToolFrame *frame = Form2->ToolFrame();
                                    QTest::mouseClick(outputWindow(), Qt::LeftButton, {},
                                                      onOutput(frame, frame->CloseBox().center()));
                                } },
                    CloseCase { "AltF4",
                                [] {
                                    key(Qt::Key_F4, {}, Qt::AltModifier);
                                } }),
    ByCaseName);

TEST_F(FramedDialogTest, TakesEveryKeyAndClickWhileUp)
{
    // Esc does nothing, Tab keeps the focus on OK, a click on a cell reaches no cell.
    EXPECT_FALSE(showHint(
        [] {
            key(Qt::Key_Escape, QStringLiteral("\x1b"));
            key(Qt::Key_Tab, QStringLiteral("\t"));
            key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
            QTest::mouseClick(outputWindow(), Qt::LeftButton, {},
                              onOutput(cell(1), cell(1)->rect().center()));
            EXPECT_TRUE(Form2->Button1->hasFocus());
            EXPECT_FALSE(cell(1)->hasFocus());
        },
        300))
        << "the dialog closed";
    expectBackOnTheBoard();
}

TEST_F(FramedDialogTest, DraggedByItsCaptionWithinTheScreenItComesBackWhereItWasLeft)
{
    // Dragged towards the bottom-left corner and beyond it, it stops at the screen's edges.
    static constexpr QPoint Left(0, 768 - OuterSize.height());
    EXPECT_TRUE(showHint([] {
        const QPoint grip = framePlace() + QPoint(40, 9);
        QTest::mousePress(outputWindow(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(outputWindow(), grip + QPoint(-100, 50));
        EXPECT_EQ(framePlace(), Centred + QPoint(-100, 50));
        QTest::mouseMove(outputWindow(), QPoint(5, 760));
        EXPECT_EQ(framePlace(), Left);
        QTest::mouseRelease(outputWindow(), Qt::LeftButton, {}, QPoint(5, 760));
        Form2->Button1->click();
    }));
    EXPECT_TRUE(showHint([] {
        EXPECT_EQ(framePlace(), Left);
        Form2->Button1->click();
    }));
    expectBackOnTheBoard();
}

} // namespace
