// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaywatcher.cpp: the program's side of the display watcher: its start when the display is
// first held, the socket through which the program tells it what to restore, its replacement
// and its end.
#include "displaywatcher.h"

#include "watchprotocol.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace DisplayWatcher {

namespace {

    // Read by endAtOnce, which a signal handler on any thread may run.
    std::atomic<int> ToWatcher = -1;
    std::atomic<pid_t> Watcher = -1;
    // What the program holds now, told again to a watcher that replaces one that died.
    Message Held;
    bool Holding = false;
    QPointer<QSocketNotifier> WatcherGone;

    void watchForItsEnd();

    // The watcher's executable: where the package installs it for the program (the
    // program's own folder for a crossword of its own, off the PATH for the built-in one), or
    // else beside the program, as in the build tree. Empty where the program's path cannot be
    // read.
    std::string watcherPath()
    {
        constexpr std::string_view fromProgram = CROSSWORD_WATCHER_FROM_PROGRAM;
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
        if (length <= 0 || length >= ssize_t(sizeof path))
            return {};
        const std::string program(path, std::size_t(length));
        const std::size_t slash = program.rfind('/');
        if (slash == std::string::npos)
            return {};
        const std::string folder = program.substr(0, slash + 1);
        if (!fromProgram.empty()) {
            const std::string installed = folder + std::string(fromProgram) + "/" + WatcherName;
            if (access(installed.c_str(), X_OK) == 0)
                return installed;
        }
        return folder + WatcherName;
    }

    // Spawns a watcher, in a session and process group of its own; first, the message of what
    // is held, waits for it in the socket, so that the watcher has it however soon the
    // program ends. posix_spawn, not fork: the program's threads run. Where no watcher can be
    // started the program runs on without one, and says so once.
    bool spawn(const Message &first)
    {
        static const std::string path = watcherPath();
        const auto refused = [](const char *why) {
            static bool said = false;
            if (!said)
                std::fprintf(stderr,
                             "crossword: the display watcher %s cannot be started (%s); if the "
                             "crossword is killed, the display is not put back\n",
                             path.empty() ? WatcherName : path.c_str(), why);
            said = true;
            return false;
        };
        if (path.empty())
            return refused("the program's own path is unknown");
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
            return refused(std::strerror(errno));
        if (::send(fds[0], &first, sizeof first, MSG_NOSIGNAL) != ssize_t(sizeof first)) {
            const int error = errno;
            close(fds[0]);
            close(fds[1]);
            return refused(std::strerror(error));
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
        char name[sizeof WatcherName];
        std::memcpy(name, WatcherName, sizeof name);
        char *argv[] = { name, nullptr };
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed) {
            close(fds[0]);
            return refused(std::strerror(failed));
        }
        ToWatcher = fds[0];
        Watcher = pid;
        return true;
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

    // A watcher for what is held, watched for its end.
    void start()
    {
        if (!spawn(Held))
            return;
        static bool stopsAtExit = false;
        if (!stopsAtExit)
            std::atexit(stop);
        stopsAtExit = true;
        watchForItsEnd();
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

    // The watcher is gone (killed on its own, it cannot restore anything): while the display
    // is held, another takes its place and is told what is held; otherwise the next hold
    // starts one.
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
        if (Holding)
            start();
    }

    // The watcher never writes: its end of the socket becomes readable only when it ends. The
    // application's event loop looks out for that.
    void watchForItsEnd()
    {
        if (WatcherGone || ToWatcher < 0 || !QCoreApplication::instance())
            return;
        WatcherGone = new QSocketNotifier(ToWatcher, QSocketNotifier::Read,
                                          QCoreApplication::instance());
        QObject::connect(WatcherGone, &QSocketNotifier::activated, [] { replace(); });
    }

} // namespace

void hold(const std::string &displayName, const X11Display::SavedDisplay &saved)
{
    Message message;
    message.kind = Message::Hold;
    const std::size_t length = std::min(displayName.size(), sizeof message.displayName - 1);
    std::memcpy(message.displayName, displayName.data(), length);
    message.saved = saved;
    Held = message;
    Holding = true;
    if (ToWatcher < 0)
        start();
    else if (!sendNow(message))
        replace();
}

void release()
{
    Holding = false;
    Message message;
    message.kind = Message::Release;
    if (ToWatcher >= 0 && !sendNow(message))
        replace();
}

void endAtOnce()
{
    static const Message endNow { Message::EndNow, {}, {} };
    const int toWatcher = ToWatcher;
    const pid_t watcher = Watcher;
    if (toWatcher < 0 || watcher <= 0)
        return;
    if (::send(toWatcher, &endNow, sizeof endNow, MSG_NOSIGNAL) != ssize_t(sizeof endNow))
        return;
    const timespec millisecond { 0, 1000000 };
    for (int waited = 0; waited < 2000; ++waited) {
        if (waitpid(watcher, nullptr, WNOHANG) != 0)
            return;
        nanosleep(&millisecond, nullptr);
    }
}

} // namespace DisplayWatcher
