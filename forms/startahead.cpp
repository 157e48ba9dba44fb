// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead.cpp: the start's work ahead, on threads of its own: the font configuration, the
// descriptions' faces and pictures, and the pages of the main window's backing store.
#include "startahead.h"

#include "description.h"
#include "picture.h"

#include <QBackingStore>
#include <QDBusConnection>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The faces that the registered form descriptions' fonts show, each family and slant once:
// found before Qt starts, they cost the building of the forms no search of the installed faces.
std::vector<TKnownFace> FacesAhead()
{
    std::vector<TKnownFace> faces;
    for (const TFormDescription *form : RegisteredFormDescriptions()) {
        for (const TControlDescription &control : form->Controls) {
            if (control.Kind != TControlKind::Label && control.Kind != TControlKind::Button)
                continue;
            const TFontDescription &font = control.Font;
            const bool known = std::any_of(faces.begin(), faces.end(), [&](const TKnownFace &f) {
                return f.Family == font.Name && f.Italic == font.Italic;
            });
            if (!known)
                faces.push_back({ font.Name, font.Italic, FaceShowing(font.Name, font.Italic) });
        }
    }
    return faces;
}

// The pictures that a control of a registered description shows alone, which the building
// of its form takes from LoadPictureLater.
std::vector<QString> PicturesShownOnce()
{
    std::vector<QString> pictures;
    for (const TFormDescription *form : RegisteredFormDescriptions()) {
        for (const TControlDescription &control : form->Controls) {
            if (control.Kind == TControlKind::Image && control.Picture
                && ShownByOneControl(*form, control.Picture))
                pictures.push_back(QString::fromUtf8(control.Picture));
        }
    }
    return pictures;
}

} // namespace

// Reads the font configuration (its files and the caches of the installed faces, several
// milliseconds) on a thread of its own, while the program looks at the X server and Qt
// connects to it; Qt's font database, which the first control's font opens, then finds it
// read. The same thread then finds the descriptions' faces, given to faces, and decodes the
// pictures that the building of the forms takes as they are.
// The reading thread consults the environment and the locale without a lock, so it starts
// once the variables that the program adds or removes are set, and what changes later moves
// no entry of the environment: a variable already set is given another value in place, the
// locale is set to the user's here, as Qt sets it again when it starts, and the one variable
// that Qt removes while connecting is put at the end, where its removal moves no other entry.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces)
{
    // The first thread that Qt meets is Qt's main thread; the pictures are read through Qt's
    // resources on the reading thread, which must not be that one.
    QThread::currentThread();
    std::setlocale(LC_ALL, "");
    static constexpr char removedByQt[] = "DESKTOP_STARTUP_ID=";
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, removedByQt, sizeof removedByQt - 1) != 0)
            continue;
        char *const found = *entry;
        for (; entry[1]; ++entry)
            entry[0] = entry[1];
        entry[0] = found;
        break;
    }
    return std::async(
        std::launch::async,
        [faces = std::move(faces), pictures = DecodePicturesAhead(PicturesShownOnce())]() mutable {
            FcInit();
            faces.set_value(FacesAhead());
            pictures();
        });
}

std::future<void> ConnectSessionBusAhead()
{
    // The windows' first showing connects to the session bus for the accessibility bus, and
    // waits for it: made here, on a thread of its own while the forms are built, the
    // connection is up by then. Only to a bus that the session names: without one the
    // connection means launching a bus, which forks this process from the connecting thread
    // while the others build the forms, and the child that does not yet run the launcher
    // holds whatever locks they held (a sanitized build's allocator then never lets it go).
    // That attempt is left to the first showing, when the main thread waits for it.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return {};
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

// A window's backing store is new memory, shared with the X server: the first paint would
// take a page fault for each of its pages as it reaches them, about 1.5 ms for the board.
// The pages are made present on a thread of its own while the rest of the start goes on.
std::future<void> MakeBackingStorePresent(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    if (!store)
        return {};
    store->resize(window->size());
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return {};
    const long pageSize = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto begin = first & ~std::uintptr_t(pageSize - 1);
    const auto end = first + std::uintptr_t(image->sizeInBytes());
    return std::async(std::launch::async, [begin, end] {
        // A kernel without this request leaves the faults to the paint.
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
    });
}
