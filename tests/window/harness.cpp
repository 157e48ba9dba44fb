// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// harness.cpp: the window tests' fixture, key and mouse input through the windows, the
// dialog answerer and the message-loop runner.
#include "harness.h"

#include "application.h"
#include "cp1251.h"
#include "puzzle.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// The dialog is polled often enough to answer it at once, and given up on when it never
// takes the focus, so that a broken dialog fails the test instead of hanging it.
constexpr int PollMilliseconds = 1;
// It also bounds the waits for the main window's focus in SetUp and before each key or click;
// endsTheProgram allows five times as long.
constexpr int WaitMilliseconds = 2000;

QString decode(std::string_view bytes)
{
    return QString::fromStdU16String(cp1251::Decode(bytes));
}

// A click is sent to the top-level window, so the centre has to be in that window's coordinates,
// not the control's own.
QPoint centreInWindow(QWidget *control)
{
    return control->mapTo(control->window(), control->rect().center());
}

} // namespace

std::string colorName(TColor color)
{
    switch (color) {
    case HighlightColor:
        return "HighlightColor";
    case KeyColor:
        return "KeyColor";
    case clWhite:
        return "clWhite";
    case clWindow:
        return "clWindow";
    default:
        char buffer[16];
        // "0x", eight digits and the closing zero take 11 of the 16 bytes.
        std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(color));
        return buffer;
    }
}

QString answer(int k)
{
    // Words counts from 1, as solution's loop from 1 to SlotCount does.
    return decode(BuiltInCrossword.Words[k].Answer.view());
}

QString solution()
{
    QString all;
    for (int k = 1; k <= SlotCount; ++k)
        all += answer(k);
    return all;
}

Qt::Key keyOf(QChar ch)
{
    // The capital and the small letter share one key: а (U+0430) and А (U+0410) both give 0x410.
    return Qt::Key(ch.toUpper().unicode());
}

void sendKey(bool press, QWindow *window, Qt::Key key, const QString &text,
             Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(press ? QTest::Press : QTest::Release, window, key, text, modifiers);
}

void clickThroughWindow(QWidget *control)
{
    // The window gets the click and Qt finds the widget under the point, so the click takes the
    // same route as a user's.
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      centreInWindow(control));
}

// The lambda may capture this although the object is still being built: it runs from a timer tick,
// which needs an event loop, and so after the constructor is done.
DialogAnswerer::DialogAnswerer()
    : DialogAnswerer([this](const DialogSeen &seen) -> std::optional<DialogPlan> {
        if (!seen.TookKeys)
            ADD_FAILURE() << "the dialog is up but never took the focus";
        // A dialog that took no keys uses up no plan. The plan stays queued, so TearDown reports
        // both an unplanned dialog and an unused plan.
        if (!seen.TookKeys || m_plans.empty())
            return std::nullopt;
        // Moved out first, because pop_front destroys the element.
        DialogPlan plan = std::move(m_plans.front());
        m_plans.pop_front();
        return plan;
    })
{
}

DialogAnswerer::DialogAnswerer(Chooser choose)
    : m_choose(std::move(choose))
{
    m_timer.setInterval(PollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    // The timer runs for the answerer's whole life, and it ticks in the dialog's modal loop too.
    // That is how a test whose own call is stuck in that loop gets its dialog answered.
    m_timer.start();
}

void DialogAnswerer::expect(CloseBy way, std::function<void()> whileUp)
{
    m_plans.push_back({ way, std::move(whileUp) });
}

int DialogAnswerer::unplanned() const
{
    return int(std::count_if(m_seen.begin(), m_seen.end(),
                             [](const DialogSeen &d) { return !d.Planned; }));
}

void deliverPostedEvents()
{
    // The queued call writes to this local by reference. That holds because the loop below cannot
    // end before the call has run.
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    while (!delivered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool dialogIsUp()
{
    // Form2 is tested first because TearDown sets it to null and then handles events while the
    // answerer's timer still ticks.
    return Form2 && Form2->IsModal() && Form2->isVisible();
}

bool dialogTakesKeys()
{
    // Form2 must exist here; poll asks only after dialogIsUp has said so.
    return QGuiApplication::focusWindow() == Form2->windowHandle() && Form2->Button1->hasFocus();
}

void DialogAnswerer::poll()
{
    // A plan's WhileUp and deliverPostedEvents may handle events, and the timer then ticks inside
    // them. Without m_busy such a tick would answer the same showing a second time. Dropping the
    // clock here gives the next showing its full waiting time.
    if (m_busy || !dialogIsUp()) {
        m_upWithoutKeys.invalidate();
        return;
    }
    // Keys go to the dialog only once it takes them.
    const bool ready = dialogTakesKeys();
    if (!ready) {
        // The clock starts at the first tick that finds the dialog without the keys. Later ticks
        // return until more than 2000 ms have passed; then the dialog is handled with TookKeys
        // false.
        if (!m_upWithoutKeys.isValid())
            m_upWithoutKeys.start();
        if (!m_upWithoutKeys.hasExpired(WaitMilliseconds))
            return;
    }
    m_upWithoutKeys.invalidate();
    m_busy = true;
    // Read while the dialog is still up; the tests look at this copy after it has closed.
    DialogSeen seen { Form2->Caption(), Form2->Label1->Caption(), Form2->frameGeometry(),
                      Form2->Label1->BoundsRect() };
    seen.BlocksOtherWindows = QApplication::activeModalWidget() == Form2;
    seen.TookKeys = ready;
    // The chooser is asked even when the dialog never took the keys, so that it can report that. A
    // plan it returns in that case is not carried out.
    const std::optional<DialogPlan> plan = m_choose(seen);
    if (ready && plan) {
        answer(std::move(seen), *plan);
    } else {
        seen.Planned = false;
        m_seen.push_back(std::move(seen));
        // Closed without a plan too, so that the modal loop can return and the test can go on to
        // its checks.
        Form2->Close();
    }
    // A dialog that is still up after its plan counts as a new showing at the next tick, and the
    // chooser is asked again.
    m_busy = false;
}

// Takes its own copy of the record, because EscThenOk still fills in a field. The record joins
// m_seen last, so a WhileUp that reads seen() does not find its own showing there.
void DialogAnswerer::answer(DialogSeen seen, const DialogPlan &plan)
{
    if (plan.WhileUp)
        plan.WhileUp();
    QWindow *window = Form2->windowHandle();
    switch (plan.Way) {
    case CloseBy::OkClick:
        clickThroughWindow(Form2->Button1);
        break;
    case CloseBy::Enter:
        sendKey(true, window, Qt::Key_Return, QStringLiteral("\r"));
        sendKey(false, window, Qt::Key_Return, QStringLiteral("\r"));
        break;
    case CloseBy::EnterPress:
        sendKey(true, window, Qt::Key_Return, QStringLiteral("\r"));
        break;
    case CloseBy::Blank:
        sendKey(true, window, Qt::Key_Space, QStringLiteral(" "));
        sendKey(false, window, Qt::Key_Space, QStringLiteral(" "));
        break;
    case CloseBy::CloseBox:
        // QWidget's close sends the form a close event, as a click on the box does.
        Form2->close();
        break;
    case CloseBy::UnmappedByAnotherClient:
        takeOffScreen(Form2, TakenOff::Unmapped);
        break;
    case CloseBy::DestroyedByAnotherClient:
        takeOffScreen(Form2, TakenOff::Destroyed);
        break;
    case CloseBy::EscThenOk:
        sendKey(true, window, Qt::Key_Escape, QStringLiteral("\x1b"));
        sendKey(false, window, Qt::Key_Escape, QStringLiteral("\x1b"));
        // The keys are handled as they are sent; what they posted is handled here. A dialog
        // that Esc closed is no longer modal, though its loop has not returned yet.
        deliverPostedEvents();
        seen.OpenAfterEsc = Form2->isVisible() && Form2->IsModal();
        // A dialog that Esc has closed gets no click; OpenAfterEsc then stays false for the test
        // to see.
        if (seen.OpenAfterEsc)
            clickThroughWindow(Form2->Button1);
        break;
    }
    m_seen.push_back(std::move(seen));
}

void takeOffScreen(QWidget *form, TakenOff how)
{
    // The server's events are 32 bytes; the library that reads them adds the full number of
    // the request that the server had taken in last.
    struct {
        // Both events are shorter than 32 bytes. The wire member pads the union to that size, so
        // that fullSequence lands where xcb_generic_event_t keeps its full_sequence.
        union {
            xcb_unmap_notify_event_t unmap;
            xcb_destroy_notify_event_t destroy;
            std::uint8_t wire[32];
        };
        std::uint32_t fullSequence;
    } event {};
    static_assert(offsetof(decltype(event), fullSequence) == 32);
    // The same window fills two fields below: the one the event is reported to and the one it
    // happened to.
    const auto window = xcb_window_t(form->winId());
    if (how == TakenOff::Unmapped)
        event.unmap = { XCB_UNMAP_NOTIFY, 0, 0, window, window, 0, {} };
    else
        event.destroy = { XCB_DESTROY_NOTIFY, 0, 0, window, window };
    // Made after every request of the program so far.
    event.fullSequence = std::numeric_limits<std::uint32_t>::max() / 2;
    qintptr result = 0;
    // The filters run inside this call, so the event may live on the stack. The result is asked
    // for by the interface and not used.
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event,
                                                            &result);
    // The form takes it in once the event at hand is handled.
    QCoreApplication::processEvents();
}

bool endsTheProgram(const std::function<void()> &action)
{
    // Exit codes other than the 0 with which Terminate ends the loop.
    constexpr int ActionReturned = 2;
    constexpr int TimedOut = 3;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
    // 5 * 2000 ms: a loop that nothing ends stops after 10 seconds with TimedOut, and the function
    // returns false.
    guard.start(5 * WaitMilliseconds);
    // A timer of 0 ms puts the action inside the loop. Called before exec, an exit would have no
    // loop to end. The references stay valid because exec does not return until the loop is over.
    QTimer::singleShot(0, [&] {
        action();
        // Terminate has already told the loop to end; anything else ends it here.
        if (!Application->Terminated())
            QCoreApplication::exit(ActionReturned);
    });
    const int result = QApplication::exec();
    guard.stop();
    // Both are needed: a 0 can also come from Qt when the last window closes, and Terminated alone
    // says nothing about how the loop ended.
    return Application->Terminated() && result == 0;
}

void MainWindowTest::SetUp()
{
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    // What Run does before it enters the message loop.
    Form1->Show();
    Form1->activateWindow();
    // activateWindow only asks for the focus, which arrives later through events. If this fails,
    // GoogleTest skips the test's body but still calls TearDown.
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == mainWindow(); },
                                WaitMilliseconds))
        << "the main window never became the focused window";
    // The window gets the focus before the cell does, and the tests type into cell 1 without
    // clicking it first.
    ASSERT_TRUE(QTest::qWaitFor([] { return cell(1)->hasFocus(); }, WaitMilliseconds))
        << "the activation did not put the focus into cell 1";
}

void MainWindowTest::TearDown()
{
    EXPECT_EQ(dialogs.unplanned(), 0) << "the dialog was shown when no test step expected it";
    EXPECT_TRUE(dialogs.allPlansUsed()) << "a dialog that the test expected was never shown";
    Application->DestroyForms();
    Form1 = nullptr;
    // Cleared before events are handled below, so that the answerer's ticks do not touch a
    // destroyed form.
    Form2 = nullptr;
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible())
            << "a top-level window is left: " << w->metaObject()->className();
}

QWindow *MainWindowTest::mainWindow()
{
    return Form1->windowHandle();
}

int MainWindowTest::focusedCell()
{
    const QWidget *focus = QApplication::focusWidget();
    // With no focus widget at all the pointer is null, no cell equals it, and the result is 0.
    for (int n = 1; n <= Form1->Crossword.CellCount; ++n) {
        if (cell(n) == focus)
            return n;
    }
    return 0;
}

bool MainWindowTest::waitForMainWindowFocus()
{
    return QTest::qWaitFor(
        [] {
            // The window can have the focus while no widget has it yet, and a key sent then would
            // reach no cell. The null test must come before window() is called.
            return QGuiApplication::focusWindow() == mainWindow() && QApplication::focusWidget()
                && QApplication::focusWidget()->window() == Form1;
        },
        WaitMilliseconds);
}

void MainWindowTest::keyDown(Qt::Key key, const QString &text, Qt::KeyboardModifiers mods)
{
    // ASSERT_TRUE leaves only this function. The calling test goes on, with the failure recorded
    // and the key not sent.
    ASSERT_TRUE(waitForMainWindowFocus()) << "the main window did not get the focus back";
    sendKey(true, mainWindow(), key, text, mods);
}

void MainWindowTest::keyUp(Qt::Key key, const QString &text, Qt::KeyboardModifiers mods)
{
    ASSERT_TRUE(waitForMainWindowFocus()) << "the main window did not get the focus back";
    sendKey(false, mainWindow(), key, text, mods);
}

void MainWindowTest::pressKey(Qt::Key key, const QString &text, Qt::KeyboardModifiers mods)
{
    // A press can move the focus, and the release then goes to the newly focused cell. keyUp waits
    // again because the press may also have brought up the dialog.
    keyDown(key, text, mods);
    keyUp(key, text, mods);
}

void MainWindowTest::typeChar(QChar ch)
{
    pressKey(keyOf(ch), QString(ch));
}

void MainWindowTest::typeText(const QString &text)
{
    // The letters follow the focus: "тон" typed from cell 1 fills cells 1, 2 and 3 and leaves the
    // focus in 4.
    for (QChar ch : text)
        typeChar(ch);
}

void MainWindowTest::click(QWidget *control)
{
    ASSERT_TRUE(waitForMainWindowFocus()) << "the main window did not get the focus back";
    clickThroughWindow(control);
}
