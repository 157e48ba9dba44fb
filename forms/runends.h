// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// runends.h: the ends of the run that come from outside: the signals that ask for an end,
// the window manager's close of the main form, and Alt+F4.
#pragma once

#include <functional>
#include <memory>

class QAbstractNativeEventFilter;
class QApplication;
class QObject;
class QSocketNotifier;
class QWidget;

// Catches every signal that asks the program to end, to be taken once a TRunEnds exists (a
// signal that comes before waits for it), and ignores SIGPIPE. First thing in main, while
// the process has one thread; later calls do nothing.
void InstallEndHandlers();

// From now on until TheStartIsOver, such a signal ends the process at once, with the
// display as it was found (the display watcher puts back what is held): nothing of the start
// waits for the message loop that would take it.
void EndTheStartAtOnceOnSignals();
// The message loop is about to run: the signals end the run the normal way from now on.
void TheStartIsOver();

// While it lives, the ends from outside end the run the normal way, through end (which
// closes the main form): a signal caught by InstallEndHandlers, the window manager's close
// of mainForm's window also while a modal form blocks its input, and Alt+F4 without a
// window manager, which closes the active window or the form framed in it instead.
class TRunEnds {
public:
    // mainForm gives the main form, or none before there is one.
    TRunEnds(QApplication &qt, std::function<QWidget *()> mainForm, std::function<void()> end);
    ~TRunEnds();
    TRunEnds(const TRunEnds &) = delete;
    TRunEnds &operator=(const TRunEnds &) = delete;

private:
    QApplication &m_qt;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
    std::unique_ptr<QAbstractNativeEventFilter> m_closeRequestFilter;
    std::unique_ptr<QObject> m_closeCommandFilter;
};
