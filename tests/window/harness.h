// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// harness.h: the window tests' fixture: the two windows, both made before the main window
// shows (the program makes the dialog once the board is painted; tests/window/
// once_shown_test.cpp checks that), and input sent through the windows as the platform routes
// it, with the dialog answered.
#pragma once

#include "builtinkeycells.h"
#include "unit1.h"
#include "unit2.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QWindow;

// A row of a test table. GoogleTest prints the row by its name, and ByCaseName, the last
// argument of INSTANTIATE_TEST_SUITE_P, names the row's test after it.
struct NamedCase {
    const char *name;
};

template<std::derived_from<NamedCase> Case>
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

inline constexpr auto ByCaseName = [](const auto &info) { return std::string(info.param.name); };

// A colour as the failure messages name it.
std::string colorName(TColor color);

// The answers of rows 1 to 10 joined: typed from cell 1 they fill the whole board.
QString solution();
QString answer(int k);

// How a test closes the message dialog.
enum class CloseBy {
    OkClick, // a click on OK
    Enter, // Enter goes down and comes up in the dialog
    EnterPress, // Enter goes down in the dialog; its release is left to the test
    Blank, // the blank goes down and comes up in the dialog
    CloseBox, // the close box of the caption bar
    EscThenOk, // Esc, which must leave it open, then a click on OK
    UnmappedByAnotherClient, // another client unmaps its window
    DestroyedByAnotherClient, // another client destroys its window
};

// What another client does to a form's window.
enum class TakenOff { Unmapped, Destroyed };
// The event that the X server sends the program when another client takes form's window off
// the screen, handed to the application's native event filters as the platform hands it, and
// the events that it leads to handled.
void takeOffScreen(QWidget *form, TakenOff how);

// What the dialog showed while it was up.
struct DialogSeen {
    std::string Caption; // code page 1251
    std::string Text; // Label1's caption, code page 1251
    QRect Frame; // the window with its frame, on the screen
    QRect LabelBounds;
    bool OpenAfterEsc = false;
    bool Planned = true;
    bool BlocksOtherWindows = false; // Qt's application modality
    bool TookKeys = true; // false: it never took the keys, and was closed as unplanned
};

// How one showing of the dialog is closed, and what the test does first while it is up.
struct DialogPlan {
    CloseBy Way;
    std::function<void()> WhileUp;
};

// Answers every showing of Form2 while its modal loop runs, once it takes the keys: as its
// chooser says, or, where the chooser has no plan or the dialog never takes the keys, by
// closing it and noting it as unplanned.
class DialogAnswerer : public QObject {
public:
    // Asked once for each showing, with what the dialog shows.
    using Chooser = std::function<std::optional<DialogPlan>(const DialogSeen &seen)>;

    // Answers by the plans that expect queues, one for each showing in turn; a dialog that
    // never takes the keys fails the test.
    DialogAnswerer();
    explicit DialogAnswerer(Chooser choose);

    void expect(CloseBy way, std::function<void()> whileUp = {});
    const std::vector<DialogSeen> &seen() const { return m_seen; }
    int unplanned() const;
    bool allPlansUsed() const { return m_plans.empty(); }

private:
    void poll();
    void answer(DialogSeen seen, const DialogPlan &plan);

    Chooser m_choose;
    QTimer m_timer;
    std::deque<DialogPlan> m_plans;
    std::vector<DialogSeen> m_seen;
    bool m_busy = false;
    QElapsedTimer m_upWithoutKeys;
};

// Returns once every event posted before the call has been delivered: a call queued behind
// them is delivered last.
void deliverPostedEvents();

// Form2 is showing in its modal loop.
bool dialogIsUp();
// Keys reach the dialog: it is the focused window, with OK focused.
bool dialogTakesKeys();

// Sends one key event to a window, as the platform hands it over.
void sendKey(bool press, QWindow *window, Qt::Key key, const QString &text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click on a control, through its window at the control's centre.
void clickThroughWindow(QWidget *control);
// The key that types ch on a keyboard: its capital's code, as Qt numbers letter keys.
Qt::Key keyOf(QChar ch);

// Runs action inside the application's message loop; true when it asked the application to
// quit and the loop ended.
bool endsTheProgram(const std::function<void()> &action);

// Form1 and Form2 created, Form1 shown and activated.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static TEdit *cell(int n) { return Form1->Cells[n]; }
    static QWindow *mainWindow();
    // The number of the cell with the keyboard focus, 0 when it is elsewhere.
    static int focusedCell();
    // Waits until Form1 is the focused window again and one of its controls has the focus.
    static bool waitForMainWindowFocus();

    // Key down and key up in Form1, each sent once Form1 has the focus.
    void keyDown(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers mods = {});
    void keyUp(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers mods = {});
    void pressKey(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers mods = {});
    void typeChar(QChar ch);
    void typeText(const QString &text);
    void click(QWidget *control);
    void clickCell(int n) { click(cell(n)); }

    DialogAnswerer dialogs;
};
