// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// monkey_test.cpp: thousands of seeded random events on the main window, as a pupil bored
// with the crossword might send them, with the board's rules checked after every one.
//
// CROSSWORD_MONKEY_SEED=N replays a run (the seed is printed at the start and in every
// failure); CROSSWORD_MONKEY_EVENTS=N changes how many events are sent.
#include "harness.h"

#include "application.h"
#include "cp1251.h"
#include "texts.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace {

constexpr int DefaultEvents = 20000;
constexpr int WaitMilliseconds = 2000;

std::uint64_t chooseSeed()
{
    if (const char *text = std::getenv("CROSSWORD_MONKEY_SEED"); text && *text)
        return std::strtoull(text, nullptr, 0);
    std::random_device device;
    return std::uint64_t(device()) << 32 | device();
}

int eventCount()
{
    const char *text = std::getenv("CROSSWORD_MONKEY_EVENTS");
    return text && *text ? std::atoi(text) : DefaultEvents;
}

QWindow *mainWindow()
{
    return Form1->windowHandle();
}

TEdit *cell(int n)
{
    return Form1->Cells[n];
}

bool waitForMainWindow()
{
    return QTest::qWaitFor(
        [] {
            return QGuiApplication::focusWindow() == mainWindow() && QApplication::focusWidget()
                && QApplication::focusWidget()->window() == Form1;
        },
        WaitMilliseconds);
}

// The row that holds cell n, counted from the answers' lengths; row 1 for no cell yet.
int rowOf(int n)
{
    int last = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        last += BuiltInCrossword.Words[k].Answer.length();
        if (n <= last)
            return k;
    }
    return 0;
}

// True when the cells of row k, joined, spell its answer.
bool rowSpelt(int k)
{
    std::string joined;
    const int first = Form1->Crossword.FirstCell(k);
    for (int n = first; n < first + BuiltInCrossword.Words[k].Answer.length(); ++n)
        joined += cell(n)->Text();
    return joined == BuiltInCrossword.Words[k].Answer.view();
}

bool boardSpelt()
{
    for (int k = 1; k <= SlotCount; ++k) {
        if (!rowSpelt(k))
            return false;
    }
    return true;
}

// One random event, as the monkey sends it and as a failure names it.
struct Event {
    enum Kind { Key, ClickCell, ClickHint, TakeOffMainWindow } kind = Key;
    TakenOff how = TakenOff::Unmapped;
    Qt::Key key = Qt::Key_unknown;
    QString text;
    Qt::KeyboardModifiers modifiers;
    int cell = 0;

    std::string describe() const
    {
        std::ostringstream out;
        if (kind == ClickCell) {
            out << "click on cell " << cell;
        } else if (kind == ClickHint) {
            out << "click on the hint button";
        } else if (kind == TakeOffMainWindow) {
            out << "another client " << (how == TakenOff::Unmapped ? "unmaps" : "destroys")
                << " the main window";
        } else {
            out << "key 0x" << std::hex << int(key) << " text";
            for (QChar ch : text)
                out << " U+" << std::hex << int(ch.unicode());
            out << " modifiers 0x" << std::hex << int(modifiers);
        }
        return out.str();
    }
};

class Monkey : public testing::Test {
protected:
    void SetUp() override
    {
        m_seed = chooseSeed();
        m_random.seed(m_seed);
        m_dialogRandom.seed(m_seed ^ 0x5DEECE66DULL);
        std::printf("monkey: seed %llu, %d events; replay with CROSSWORD_MONKEY_SEED=%llu\n",
                    static_cast<unsigned long long>(m_seed), eventCount(),
                    static_cast<unsigned long long>(m_seed));
        std::fflush(stdout);
        startRun();
    }

    void TearDown() override
    {
        Application->DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        QCoreApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible())
                << "a top-level window is left: " << w->metaObject()->className();
    }

    // Form1 and Form2 made, the main window up and focused.
    void startRun()
    {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Form1->Show();
        Form1->activateWindow();
        m_hintsShown = 0;
        ASSERT_TRUE(waitForMainWindow()) << "the main window never took the focus";
    }

    void endRun()
    {
        Application->DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        QCoreApplication::processEvents();
    }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }

    char16_t anyCodePageChar()
    {
        // Every byte from the blank up: digits, Latin, the capitals, ё, signs and а to я.
        return cp1251::ToUnicode(std::uint8_t(0x20 + pick(0xE0)));
    }

    QString beyondCodePage()
    {
        // A character the code page may lack, now and then one outside the 16-bit plane.
        if (pick(8) == 0)
            return QString::fromUcs4(std::u32string(1, char32_t(0x10000 + pick(0xF0000))).data(),
                                     1);
        char16_t ch = 0;
        do
            ch = char16_t(0x100 + pick(0xFF00));
        while (ch >= 0xD800 && ch < 0xE000);
        return QString(QChar(ch));
    }

    static Event keyEvent(Qt::Key key, QString text = {}, Qt::KeyboardModifiers mods = {})
    {
        Event e;
        e.key = key;
        e.text = std::move(text);
        e.modifiers = mods;
        return e;
    }

    static Event charEvent(QChar ch, Qt::KeyboardModifiers mods = {})
    {
        return keyEvent(keyOf(ch), QString(ch), mods);
    }

    Event nextEvent()
    {
        // Now and then the monkey solves the whole board from cell 1, so that the marks and
        // the completion dialog come up too.
        if (m_solving == 0 && pick(1000) == 0) {
            m_solving = 1 + Form1->Crossword.CellCount;
            Event e;
            e.kind = Event::ClickCell;
            e.cell = 1;
            return e;
        }
        if (m_solving > 0) {
            --m_solving;
            const int n = focusedCell();
            if (n > 0)
                return charEvent(solution()[n - 1]);
        }
        static const Qt::Key editingKeys[]
            = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,    Qt::Key_Down,
                Qt::Key_Home, Qt::Key_End,   Qt::Key_Delete };
        static const Qt::Key modifierKeys[]
            = { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta };
        const int roll = pick(1000);
        if (roll < 280) {
            // The letter the focused cell wants, so that rows get solved as well as spoilt.
            const int n = focusedCell();
            return n > 0 ? charEvent(solution()[n - 1]) : charEvent(anyCodePageChar());
        }
        if (roll < 480)
            return charEvent(anyCodePageChar());
        if (roll < 520) {
            const QString text = beyondCodePage();
            return keyEvent(Qt::Key(text[0].unicode()), text);
        }
        if (roll < 540)
            return charEvent(anyCodePageChar(), Qt::ShiftModifier);
        if (roll < 580) {
            // Ctrl with a Latin letter types a control character (Ctrl+V among them).
            const int letter = pick(26);
            return keyEvent(Qt::Key(Qt::Key_A + letter), QString(QChar(letter + 1)),
                            Qt::ControlModifier);
        }
        if (roll < 600)
            return charEvent(anyCodePageChar(), Qt::AltModifier);
        if (roll < 660)
            return keyEvent(Qt::Key_Backspace, QStringLiteral("\b"));
        if (roll < 680)
            return keyEvent(Qt::Key_Tab, QStringLiteral("\t"));
        if (roll < 695)
            return keyEvent(Qt::Key_Backtab, {}, Qt::ShiftModifier);
        if (roll < 760)
            return keyEvent(editingKeys[pick(std::size(editingKeys))]);
        if (roll < 800)
            return keyEvent(modifierKeys[pick(std::size(modifierKeys))]);
        if (roll < 840)
            return keyEvent(Qt::Key_Return, QStringLiteral("\r"));
        if (roll < 842)
            return keyEvent(Qt::Key_Escape, QStringLiteral("\x1b"));
        Event e;
        if (roll < 845) {
            // Another client takes the main window off the screen, now and then for good.
            e.kind = Event::TakeOffMainWindow;
            e.how = pick(4) == 0 ? TakenOff::Destroyed : TakenOff::Unmapped;
            return e;
        }
        if (roll < 970) {
            e.kind = Event::ClickCell;
            e.cell = 1 + pick(Form1->Crossword.CellCount);
        } else {
            e.kind = Event::ClickHint;
        }
        return e;
    }

    static int focusedCell()
    {
        const QWidget *focus = QApplication::focusWidget();
        for (int n = 1; n <= Form1->Crossword.CellCount; ++n) {
            if (cell(n) == focus)
                return n;
        }
        return 0;
    }

    void send(const Event &e)
    {
        switch (e.kind) {
        case Event::ClickCell:
            clickThroughWindow(cell(e.cell));
            break;
        case Event::ClickHint:
            clickThroughWindow(Form1->Button1);
            break;
        case Event::TakeOffMainWindow:
            takeOffScreen(Form1, e.how);
            break;
        case Event::Key:
            // The release follows whatever the press did, as the keyboard sends it.
            sendKey(true, mainWindow(), e.key, e.text, e.modifiers);
            sendKey(false, mainWindow(), e.key, e.text, e.modifiers);
            break;
        }
    }

    // Enter held on a dialog that its press closed: the key repeats in the main window, as
    // either kind of repeat, then comes up there.
    void releaseHeldEnter()
    {
        while (m_enterHeld && !Application->Terminated()) {
            m_enterHeld = false;
            ASSERT_TRUE(waitForMainWindow()) << "the main window did not get the focus back";
            repeatThenRelease(mainWindow(), m_random);
        }
    }

    // The held Enter repeats in window a few times, then comes up.
    static void repeatThenRelease(QWindow *window, std::mt19937_64 &random)
    {
        const auto pick = [&random](int below) {
            return std::uniform_int_distribution<int>(0, below - 1)(random);
        };
        const bool pairs = pick(2) == 0;
        for (int i = pick(8); i > 0; --i) {
            if (pairs)
                QTest::simulateEvent(window, false, Qt::Key_Return, Qt::NoModifier,
                                     QStringLiteral("\r"), true);
            QTest::simulateEvent(window, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                                 pairs);
        }
        sendKey(false, window, Qt::Key_Return, QStringLiteral("\r"));
    }

    // Each showing of the dialog is closed in one of the ways a pupil has.
    std::optional<DialogPlan> closeLikeAPupil(const DialogSeen &seen)
    {
        noteDialog(seen.TookKeys);
        if (!seen.TookKeys)
            return std::nullopt;
        // Enter, held since its press closed the dialog, is still down as the dialog comes up
        // again (the release of another key brought it back): it repeats into the dialog,
        // which must stay up, and comes up there before the pupil closes the dialog. A key
        // goes down only once it has come up.
        std::function<void()> whileUp;
        if (m_enterHeld) {
            m_enterHeld = false;
            whileUp = [this] {
                repeatThenRelease(Form2->windowHandle(), m_dialogRandom);
                if (!dialogIsUp())
                    m_dialogFailures.push_back("the repeats of a held Enter closed the dialog");
            };
        }
        // Now and then another client takes the dialog off the screen: it closes, as one
        // destroyed.
        static constexpr CloseBy ways[]
            = { CloseBy::OkClick,    CloseBy::Enter,
                CloseBy::Blank,      CloseBy::CloseBox,
                CloseBy::EnterPress, CloseBy::UnmappedByAnotherClient,
                CloseBy::DestroyedByAnotherClient };
        const CloseBy way
            = ways[std::uniform_int_distribution<int>(0, std::size(ways) - 1)(m_dialogRandom)];
        m_enterHeld = way == CloseBy::EnterPress;
        return DialogPlan { way, std::move(whileUp) };
    }

    // What the dialog shows must be what the board asked for.
    void noteDialog(bool ready)
    {
        if (!ready)
            m_dialogFailures.push_back("the dialog is up but never took the focus");
        const std::string caption = Form2->Caption();
        if (caption == texts::HintCaption.str()) {
            ++m_hintsShown;
            ++m_hintDialogs;
            const int k = rowOf(Form1->Crossword.CurrentCell);
            if (Form2->Label1->Caption() != BuiltInCrossword.Words[k].Answer.view())
                m_dialogFailures.push_back("the hint does not show the answer of row "
                                           + std::to_string(k));
        } else if (caption == texts::DoneCaption.str()) {
            ++m_completions;
            if (!boardSpelt())
                m_dialogFailures.push_back("the completion dialog came up on a board that "
                                           "does not spell every answer");
            const auto &praise = m_hintsShown == 0 ? texts::Praise : texts::PraiseAfterHint;
            if (Form2->Label1->Caption() != praise.str())
                m_dialogFailures.push_back("the completion dialog has the wrong text");
        } else {
            m_dialogFailures.push_back("the dialog came up with the caption " + caption);
        }
    }

    // The first rule that the board breaks now, or nothing.
    std::string brokenRule() const
    {
        for (int n = 1; n <= Form1->Crossword.CellCount; ++n) {
            if ((cell(n)->Color() == KeyColor) != isKeyCell(n))
                return "cell " + std::to_string(n) + " has the colour "
                    + colorName(cell(n)->Color());
        }
        const int current = Form1->Crossword.CurrentCell;
        if (current < 0 || current > Form1->Crossword.CellCount)
            return "CurrentCell is " + std::to_string(current);
        for (int k = 1; k <= SlotCount; ++k) {
            if (Form1->v[k]->Visible() != rowSpelt(k))
                return "the mark of row " + std::to_string(k)
                    + (rowSpelt(k) ? " is hidden though the row spells its answer"
                                   : " is shown though the row does not spell its answer");
        }
        if (Form1->Crossword.HintCount != m_hintsShown)
            return "HintCount is " + std::to_string(Form1->Crossword.HintCount) + " after "
                + std::to_string(m_hintsShown) + " hints";
        if (Form2->isVisible())
            return "the dialog is still up";
        if (!m_dialogFailures.empty())
            return m_dialogFailures.front();
        return {};
    }

    std::uint64_t m_seed = 0;
    std::mt19937_64 m_random;
    std::mt19937_64 m_dialogRandom;
    int m_solving = 0;
    int m_hintsShown = 0; // in this run
    int m_hintDialogs = 0; // in all runs
    int m_completions = 0;
    bool m_enterHeld = false;
    std::vector<std::string> m_dialogFailures;
    DialogAnswerer m_dialogs { [this](const DialogSeen &seen) {
        return closeLikeAPupil(seen);
    } };
};

TEST_F(Monkey, RandomEventsKeepTheBoardsRules)
{
    const auto started = std::chrono::steady_clock::now();
    const int events = eventCount();
    int runs = 1;
    for (int i = 1; i <= events; ++i) {
        ASSERT_TRUE(waitForMainWindow())
            << "seed " << m_seed << ", event " << i << ": the main window lost the focus";
        const Event e = nextEvent();
        const bool closeButtonFocused = QApplication::focusWidget() == Form1->Button2;
        const int hintsBefore = m_hintsShown;
        const bool ended = endsTheProgram([&] {
            send(e);
            releaseHeldEnter();
        });
        const std::string where = "seed " + std::to_string(m_seed) + ", event " + std::to_string(i)
            + " (" + e.describe() + ")";
        if (e.kind == Event::Key && e.key == Qt::Key_Escape) {
            ASSERT_TRUE(ended) << where << ": Esc did not ask the window to close";
        }
        const bool mainWindowDestroyed
            = e.kind == Event::TakeOffMainWindow && e.how == TakenOff::Destroyed;
        if (mainWindowDestroyed) {
            ASSERT_TRUE(ended) << where << ": the run went on without its main window";
        }
        if (ended) {
            // Enter or the blank on the close button ends the run too.
            ASSERT_TRUE(e.key == Qt::Key_Escape || closeButtonFocused || mainWindowDestroyed)
                << where << ": the run ended on an event that does not end it";
            endRun();
            startRun();
            ++runs;
            continue;
        }
        if (e.kind == Event::ClickHint) {
            ASSERT_EQ(m_hintsShown, hintsBefore + 1) << where << ": a click on the hint button";
        }
        ASSERT_EQ(brokenRule(), "") << where;
    }
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("monkey: %d events in %d runs, %d hints, %d completions, %.1f s\n", events, runs,
                m_hintDialogs, m_completions, seconds);
}

} // namespace
