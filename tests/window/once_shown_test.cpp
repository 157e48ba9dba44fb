// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// once_shown_test.cpp: the forms made once the main form is shown: made after its first paint,
// or before the first input that reaches the program, and a failure in their making ends
// the run as a failed start.
#include "harness.h"

#include "application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

// A form whose making fails as a picture or a description that cannot be read does.
class TFailingForm : public TForm {
public:
    TFailingForm() { throw TStartupError("the form cannot be made"); }
};

TFailingForm *FailingForm = nullptr;

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class OnceShownTest : public testing::Test {
protected:
    void TearDown() override
    {
        Application->DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        FailingForm = nullptr;
        QCoreApplication::processEvents();
    }

    // Runs the program until the dialog exists (or for 5 s at most), then ends the run.
    static void runUntilTheDialogIsMade()
    {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [] {
            if (Form2)
                Application->Terminate();
        });
        watch.start(1);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { Application->Terminate(); });
        guard.start(5000);
        Application->Run();
    }
};

TEST_F(OnceShownTest, TheDialogIsMadeAfterTheMainFormsFirstPaint)
{
    Application->CreateForm(Form1);
    PaintCounter counter;
    Form1->installEventFilter(&counter);
    int paintsWhenMade = -1;
    Application->CreateFormOnceShown(Form2);
    EXPECT_EQ(Form2, nullptr) << "the dialog was made before the main form was shown";
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Form2 && paintsWhenMade < 0)
            paintsWhenMade = counter.paints;
    });
    watch.start(0);
    runUntilTheDialogIsMade();
    ASSERT_NE(Form2, nullptr) << "the dialog was never made";
    EXPECT_GE(paintsWhenMade, 1) << "the dialog was made before the main form had painted";
    EXPECT_FALSE(Form2->isVisible());
    Form1->removeEventFilter(&counter);
}

TEST_F(OnceShownTest, InputBeforeTheFirstPaintFindsTheDialogMade)
{
    Application->CreateForm(Form1);
    Application->CreateFormOnceShown(Form2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(Form1, &press);
    EXPECT_NE(Form2, nullptr) << "a key reached the main form before the dialog was made";
}

TEST_F(OnceShownTest, AFailureOnceShownEndsTheRunAsAFailedStart)
{
    Application->CreateForm(Form1);
    Application->CreateFormOnceShown(FailingForm);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { Application->Terminate(); });
    guard.start(5000);
    try {
        Application->Run();
        ADD_FAILURE() << "the run ended without the failure";
    } catch (const TStartupError &error) {
        EXPECT_STREQ(error.what(), "the form cannot be made");
    }
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(FailingForm, nullptr);
}

} // namespace
