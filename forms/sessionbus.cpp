// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sessionbus.cpp: the session bus named where none can be found, so that the search for it
// fails at once.
#include "sessionbus.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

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
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
