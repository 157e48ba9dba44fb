// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sessionbus.cpp: the buses that Qt's screen-reader bridge connects to, named so that the
// search for one fails at once where none can be found or where one does not answer.
#include "sessionbus.h"

#include "qtenvironment.h"

#include <QAccessible>
#include <QByteArrayList>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An address that no transport takes: the bridge's connection fails at once.
constexpr char NoBus[] = "disabled:";

// The time a bus is given to answer the start of a connection.
constexpr int AnswerMilliseconds = 1000;

// The local socket of the first address of a D-Bus address list ("unix:path=/run/user/1000/
// bus,guid=..." or "unix:abstract=..."); nothing for another transport.
std::optional<std::pair<sockaddr_un, socklen_t>> UnixSocket(const QByteArray &addresses)
{
    const QByteArray first = addresses.split(';').value(0);
    if (!first.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray &pair : first.mid(5).split(',')) {
        const int equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        if (equals < 0 || (key != "path" && key != "abstract"))
            continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const bool abstract = key == "abstract";
        if (value.isEmpty() || value.size() + (abstract ? 1 : 0) >= int(sizeof address.sun_path))
            return std::nullopt;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), value.constData(), value.size());
        const auto length
            = socklen_t(offsetof(sockaddr_un, sun_path) + value.size() + (abstract ? 1 : 0));
        return std::pair { address, abstract ? length : socklen_t(sizeof address) };
    }
    return std::nullopt;
}

// Whether the bus at address answers the first line of a connection (its authentication)
// within the time given. A bus that cannot be reached at all is left to the bridge, which
// fails at once there.
bool Answers(const QByteArray &addresses)
{
    const auto address = UnixSocket(addresses);
    if (!address)
        return true;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(AnswerMilliseconds);
    const auto wait = [&](short events) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p { fd, events, 0 };
        int ready;
        do
            ready = poll(&p, 1, int(std::max<long long>(left.count(), 0)));
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    };
    bool answered;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address->first), address->second) != 0) {
        // Refused or missing: nothing listens, and the bridge finds that out at once. A queue
        // of connections that is full is one that nobody takes from.
        answered = errno != EAGAIN;
    } else {
        const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL "
            + QByteArray::number(uint(getuid())).toHex() + "\r\n";
        const bool sent = ::send(fd, hello.constData(), hello.size(), MSG_NOSIGNAL) == hello.size();
        char reply[64];
        answered = !sent || (wait(POLLIN) && recv(fd, reply, sizeof reply, 0) >= 0);
    }
    close(fd);
    return answered;
}

} // namespace

// Where the session names no bus, Qt's screen-reader bridge asks libdbus for one at the
// windows' first showing: libdbus takes the bus in the user's runtime folder, or else forks
// the process to run dbus-launch, which finds or starts one. Where neither is there, that can
// only fail, after some milliseconds and a dozen attempts to run the missing program; the bus
// is then named by an address that no transport takes, which fails at once.
void NameNoBusWhereNoneCanBeFound()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    struct stat found { };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &found) == 0
        && S_ISSOCK(found.st_mode))
        return;
    QByteArrayList folders = qgetenv("PATH").split(':');
    folders.prepend("/usr/bin");
    for (const QByteArray &folder : folders) {
        if (!folder.isEmpty() && access((folder + "/dbus-launch").constData(), X_OK) == 0)
            return;
    }
    SetForQt("DBUS_SESSION_BUS_ADDRESS", NoBus);
}

void LeaveOutBusesThatDoNotAnswer()
{
    QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (session.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        struct stat found { };
        if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &found) == 0
            && S_ISSOCK(found.st_mode))
            session = "unix:path=" + runtime + "/bus";
    }
    const QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    const char *silent = nullptr;
    if (!session.isEmpty() && session != NoBus && !Answers(session))
        silent = "the session bus";
    else if (!accessibility.isEmpty() && !Answers(accessibility))
        silent = "the accessibility bus";
    if (!silent)
        return;
    std::fprintf(stderr,
                 "crossword: %s does not answer; the crossword runs without a screen reader\n",
                 silent);
    SetForQt("DBUS_SESSION_BUS_ADDRESS", NoBus);
    if (!accessibility.isEmpty())
        SetForQt("AT_SPI_BUS_ADDRESS", "");
}

void MakeTheBridgeWhereNoBusIsNamed()
{
    // The bridge reads the addresses when it is made, at the first question whether
    // accessibility is active; it keeps the failed connection, and asks no bus again.
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS") == NoBus)
        QAccessible::isActive();
}
