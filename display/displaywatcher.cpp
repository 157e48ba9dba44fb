// displaywatcher.cpp: the watcher process and the pipe through which the program tells it what
// to restore.
#include "displaywatcher.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace DisplayWatcher {

namespace {

    // One message is written whole by one write() and read whole by one read(): it is below
    // the size that a pipe writes atomically.
    struct Message {
        enum Kind : std::uint32_t { Hold = 1, Release = 2 };
        Kind kind = Hold;
        char displayName[256] {};
        X11Display::SavedDisplay saved;
    };
    static_assert(std::is_trivially_copyable_v<Message> && sizeof(Message) <= PIPE_BUF);

    int ToWatcher = -1;
    pid_t Watcher = -1;

    void send(const Message &message)
    {
        if (ToWatcher < 0)
            return;
        ssize_t written;
        do
            written = write(ToWatcher, &message, sizeof message);
        while (written < 0 && errno == EINTR);
        // A watcher that is gone can do nothing more; the program restores on its own.
        if (written != ssize_t(sizeof message)) {
            close(ToWatcher);
            ToWatcher = -1;
        }
    }

    [[noreturn]] void watch(int fromProgram)
    {
        // The signals that end the program reach the watcher too when they are sent to the
        // whole process group (Ctrl+C in a terminal): it outlives them and ends with the
        // program, when the pipe closes.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP && sig != SIGCHLD)
                std::signal(sig, SIG_IGN);
        }
        for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS })
            std::signal(sig, SIG_DFL);
        prctl(PR_SET_NAME, "crossword-watch");
        // Of the program's descriptors the watcher keeps only its pipe and stderr.
        if (fromProgram != 3) {
            dup2(fromProgram, 3);
            close(fromProgram);
            fromProgram = 3;
        }
        close_range(4, ~0U, 0);
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            close(devNull);
        }

        Message held;
        bool holding = false;
        for (;;) {
            Message message;
            const ssize_t got = read(fromProgram, &message, sizeof message);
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
            }
        }
        if (holding) {
            held.displayName[sizeof held.displayName - 1] = '\0';
            X11Display::restoreConfiguration(held.displayName, held.saved);
        }
        // Nothing of the program's own exit runs here: no destructors, no exit handlers.
        _exit(0);
    }

    // At the program's exit: the closed pipe ends the watcher at once (after its restore, if
    // the display is still held), and waiting for it leaves no dead process behind. A watcher
    // held up by an X server that does not answer is not waited for beyond a second.
    void stop()
    {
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

void start()
{
    if (ToWatcher >= 0)
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[1]);
        watch(fds[0]);
    }
    close(fds[0]);
    ToWatcher = fds[1];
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
    send(message);
}

void release()
{
    Message message;
    message.kind = Message::Release;
    send(message);
}

} // namespace DisplayWatcher
