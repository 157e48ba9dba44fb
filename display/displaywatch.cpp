// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaywatch.cpp: display-watch, the display watcher: the small process that the program
// starts when it first holds the display, which puts the display back after an end of the
// program that the program itself does not see (killed outright, crashed, its X connection
// broken). It links Xlib and XRandR alone.
#include "watchprotocol.h"
#include "x11display.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace DisplayWatcher;

namespace {

// The program's socket, which the program hands over as descriptor WatcherSocket.
bool hasTheProgramsSocket()
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(WatcherSocket, SOL_SOCKET, SO_TYPE, &type, &length) == 0
        && type == SOCK_SEQPACKET;
}

} // namespace

int main(int argc, char **)
{
    if (argc != 1 || !hasTheProgramsSocket()) {
        std::fprintf(stderr, "%s: the crossword starts this program itself, with its socket\n",
                     WatcherName);
        return 2;
    }
    // The signals that end the program do not end the watcher: it ends with the program, when
    // the socket closes. It is in a session and a process group of its own (the program
    // spawned it so), which a kill of the program's group does not reach.
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP && sig != SIGCHLD)
            std::signal(sig, SIG_IGN);
    }
    for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS })
        std::signal(sig, SIG_DFL);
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
    // The X connection is closed and nothing is left to tidy: no exit handler runs (nor a
    // sanitized build's leak check, which would write into the program's stderr).
    _exit(0);
}
