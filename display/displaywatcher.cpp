// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaywatcher.cpp: the watcher process and the socket through which the program tells it
// what to restore.
#include "displaywatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

extern char **environ;

namespace DisplayWatcher {

namespace {

    // The watcher's command line: no word of it is the program's name.
    constexpr char WatcherName[] = "display-watch";
    constexpr char WatcherRole[] = "--watch-display";
    // The descriptor of the socket in the watcher.
    constexpr int WatcherSocket = 3;

    // One message is sent whole and read whole: the socket keeps message boundaries.
    struct Message {
        enum Kind : std::uint32_t { Hold = 1, Release = 2, EndNow = 3 };
        Kind kind = Hold;
        char displayName[256] {};
        X11Display::SavedDisplay saved;
    };
    static_assert(std::is_trivially_copyable_v<Message> && sizeof(Message) <= PIPE_BUF);

    int ToWatcher = -1;
    pid_t Watcher = -1;
    // What the program holds now, told again to a watcher that replaces one that died.
    Message Held;
    bool Holding = false;
    QPointer<QSocketNotifier> WatcherGone;

    void watchForItsEnd();

    // Spawns a watcher; first, where given, waits for it in the socket, so that the watcher
    // has it however soon the program ends.
    bool spawn(const Message *first)
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        if (first && ::send(fds[0], first, sizeof *first, MSG_NOSIGNAL) != ssize_t(sizeof *first)) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        // A descriptor duplicated onto itself would keep its close-on-exec flag.
        if (fds[1] == WatcherSocket) {
            const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, WatcherSocket + 1);
            close(fds[1]);
            fds[1] = moved;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], WatcherSocket);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
        char name[sizeof WatcherName], role[sizeof WatcherRole];
        std::memcpy(name, WatcherName, sizeof name);
        std::memcpy(role, WatcherRole, sizeof role);
        char *argv[] = { name, role, nullptr };
        pid_t pid = -1;
        const int failed
            = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed) {
            close(fds[0]);
            return false;
        }
        ToWatcher = fds[0];
        Watcher = pid;
        return true;
    }

    bool sendNow(const Message &message)
    {
        if (ToWatcher < 0)
            return false;
        ssize_t sent;
        do
            sent = ::send(ToWatcher, &message, sizeof message, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent == ssize_t(sizeof message);
    }

    // The watcher is gone (killed on its own, it cannot restore anything): another takes its
    // place and is told what the program holds.
    void replace()
    {
        // Called from the notifier's own signal, too: it goes once that has returned.
        if (WatcherGone) {
            WatcherGone->setEnabled(false);
            WatcherGone->deleteLater();
            WatcherGone = nullptr;
        }
        if (ToWatcher >= 0) {
            close(ToWatcher);
            ToWatcher = -1;
        }
        if (Watcher > 0) {
            waitpid(Watcher, nullptr, 0);
            Watcher = -1;
        }
        if (spawn(Holding ? &Held : nullptr))
            watchForItsEnd();
    }

    void send(const Message &message)
    {
        if (ToWatcher < 0)
            return;
        if (!sendNow(message)) {
            replace();
            sendNow(message);
        }
    }

    // The watcher never writes: its end of the socket becomes readable only when it ends. The
    // application's event loop, once there is one, looks out for that.
    void watchForItsEnd()
    {
        if (WatcherGone || ToWatcher < 0 || !QCoreApplication::instance())
            return;
        WatcherGone = new QSocketNotifier(ToWatcher, QSocketNotifier::Read,
                                          QCoreApplication::instance());
        QObject::connect(WatcherGone, &QSocketNotifier::activated, [] { replace(); });
    }

    [[noreturn]] void watch()
    {
        // The signals that end the program do not end the watcher: it ends with the program,
        // when the socket closes.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP && sig != SIGCHLD)
                std::signal(sig, SIG_IGN);
        }
        for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS })
            std::signal(sig, SIG_DFL);
        prctl(PR_SET_NAME, WatcherName);
        // Of what it inherited the watcher keeps only its socket and stderr.
        close_range(WatcherSocket + 1, ~0U, 0);
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            close(devNull);
        }

        Message held;
        bool holding = false;
        bool programGone = true;
        for (;;) {
            Message message;
            const ssize_t got = read(WatcherSocket, &message, sizeof message);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            if (got != ssize_t(sizeof message))
                continue;
            if (message.kind == Message::Hold) {
                held = message;
                holding = true;
            } else if (message.kind == Message::Release) {
                holding = false;
            } else if (message.kind == Message::EndNow) {
                programGone = false;
                break;
            }
        }
        if (holding) {
            held.displayName[sizeof held.displayName - 1] = '\0';
            X11Display::restoreConfiguration(held.displayName, held.saved, programGone);
        }
        // Nothing of the program's own exit runs here: no destructors, no exit handlers.
        _exit(0);
    }

    // At the program's exit: the closed socket ends the watcher at once (after its restore, if
    // the display is still held), and waiting for it leaves no dead process behind. A watcher
    // held up by an X server that does not answer is not waited for beyond a second.
    void stop()
    {
        delete WatcherGone;
        if (ToWatcher >= 0) {
            close(ToWatcher);
            ToWatcher = -1;
        }
        for (int waited = 0; Watcher > 0 && waited < 1000; ++waited) {
            if (waitpid(Watcher, nullptr, WNOHANG) != 0)
                Watcher = -1;
            else
                usleep(1000);
        }
    }

} // namespace

void RunIfWatcher(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], WatcherRole) == 0
        && fcntl(WatcherSocket, F_GETFD) >= 0)
        watch();
}

void start()
{
    if (ToWatcher >= 0)
        return;
    // The first watcher is forked: the process has one thread yet, and a copy of it costs
    // the start nothing, where the executable started anew costs another core several
    // milliseconds of loading (the replacements pay that, but run while threads run).
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        setsid();
        close(fds[0]);
        if (fds[1] != WatcherSocket) {
            dup2(fds[1], WatcherSocket);
            close(fds[1]);
        }
        watch();
    }
    close(fds[1]);
    ToWatcher = fds[0];
    Watcher = pid;
    std::atexit(stop);
}

void hold(const std::string &displayName, const X11Display::SavedDisplay &saved)
{
    Message message;
    message.kind = Message::Hold;
    const std::size_t length = std::min(displayName.size(), sizeof message.displayName - 1);
    std::memcpy(message.displayName, displayName.data(), length);
    message.saved = saved;
    Held = message;
    Holding = true;
    watchForItsEnd();
    send(message);
}

void release()
{
    Holding = false;
    Message message;
    message.kind = Message::Release;
    send(message);
}

void endAtOnce()
{
    static const Message endNow { Message::EndNow, {}, {} };
    if (ToWatcher < 0 || Watcher <= 0)
        return;
    if (::send(ToWatcher, &endNow, sizeof endNow, MSG_NOSIGNAL) != ssize_t(sizeof endNow))
        return;
    const timespec millisecond { 0, 1000000 };
    for (int waited = 0; waited < 2000; ++waited) {
        if (waitpid(Watcher, nullptr, WNOHANG) != 0)
            return;
        nanosleep(&millisecond, nullptr);
    }
}

} // namespace DisplayWatcher
