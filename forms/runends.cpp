// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// runends.cpp: the ends of the run that come from outside: the signals that ask for an end,
// the window manager's close of the main form, and Alt+F4.
#include "runends.h"

#include "display.h"
#include "toolframe.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

int SignalPipe[2] = { -1, -1 };
// While the start goes on, nothing takes the signals from the pipe, and the start may take a
// while (a bus slow to answer, a loaded machine): an end asked for then is made at once.
volatile std::sig_atomic_t EndAtOnce = 0;

void OnSignal(int)
{
    if (EndAtOnce) {
        // The watcher puts back whatever display the program holds, on a connection of its
        // own, before the process ends.
        DisplayWatcher::endAtOnce();
        _exit(0);
    }
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// The window manager's close of the main form is a close request from outside, also while a
// modal form blocks the main form's input, which would otherwise swallow it.
class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    CloseRequestFilter(std::function<QWidget *()> mainForm, std::function<void()> end)
        : m_mainForm(std::move(mainForm))
        , m_end(std::move(end))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        QWidget *mainForm = m_mainForm();
        if (!mainForm || eventType != "xcb_generic_event_t")
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == mainForm)
            return false;
        if (!X11Display::isCloseRequest(message, mainForm->window()->winId()))
            return false;
        m_end();
        return true;
    }

private:
    std::function<QWidget *()> m_mainForm;
    std::function<void()> m_end;
};

// Alt+F4 is the system's close command for the active window. A window manager takes the
// key itself; without one, the application carries the command out.
class CloseCommandFilter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F4 || !(key->modifiers() & Qt::AltModifier)
            || key->isAutoRepeat())
            return false;
        // A form framed inside the active window is the window that has the keyboard.
        if (QWidget *framed = TToolFrame::FramedForm(QApplication::focusWidget()))
            framed->close();
        else if (QWidget *window = QApplication::activeWindow())
            window->close();
        return true;
    }
};

} // namespace

// Every signal whose default action ends the process, but those that report a fault of the
// program itself: each is a request from outside to end, and the run ends the normal way,
// with the display restored. SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGSYS keep
// their default action: after one of them the program's state cannot be trusted to run on,
// the core and the exit status stay for whoever looks into it, and the display watcher puts
// the display back.
void InstallEndHandlers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // A reader gone from a pipe or a socket (the watcher's, the X server's) shows as a failed
    // write, never as the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action { };
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU, SIGXFSZ })
        sigaction(sig, &action, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaction(sig, &action, nullptr);
}

void EndTheStartAtOnceOnSignals()
{
    EndAtOnce = 1;
}

void TheStartIsOver()
{
    EndAtOnce = 0;
}

TRunEnds::TRunEnds(QApplication &qt, std::function<QWidget *()> mainForm, std::function<void()> end)
    : m_qt(qt)
    , m_closeRequestFilter(std::make_unique<CloseRequestFilter>(std::move(mainForm), end))
    , m_closeCommandFilter(std::make_unique<CloseCommandFilter>())
{
    InstallEndHandlers();
    if (SignalPipe[0] >= 0) {
        // A signal that came before the notifier existed waits in the pipe and is taken when
        // the message loop runs.
        m_signalNotifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
        QObject::connect(m_signalNotifier.get(), &QSocketNotifier::activated, [end] {
            char byte;
            while (read(SignalPipe[0], &byte, 1) == 1) { }
            // A close request from outside: the main form closes the normal way, so the
            // display is restored when it is destroyed.
            end();
        });
    }
    m_qt.installNativeEventFilter(m_closeRequestFilter.get());
    m_qt.installEventFilter(m_closeCommandFilter.get());
}

TRunEnds::~TRunEnds()
{
    m_qt.removeNativeEventFilter(m_closeRequestFilter.get());
    m_qt.removeEventFilter(m_closeCommandFilter.get());
}
