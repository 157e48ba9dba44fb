// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead.cpp: the start's work ahead, on threads of their own: the font configuration, the
// descriptions' faces and their pictures, the backing store's pages; and the letter cells
// made in their own font.
#include "startahead.h"

#include "description.h"
#include "form.h"
#include "picture.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/resource.h>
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

void PrepareEnvironment()
{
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
}

std::function<void()> ReadingAhead(std::promise<std::vector<TKnownFace>> faces)
{
    auto found = std::make_shared<std::promise<std::vector<TKnownFace>>>(std::move(faces));
    return [found, pictures = DecodePicturesAhead(PicturesShownOnce())] {
        // Behind the main thread and the X server, which the start waits on first: on a
        // machine of two cores the thread takes what they leave.
        errno = 0;
        const int niceness = getpriority(PRIO_PROCESS, id_t(gettid()));
        if (errno == 0)
            setpriority(PRIO_PROCESS, id_t(gettid()), std::min(niceness + ReadingNiceness, 19));
        FcInit();
        found->set_value(FacesAhead());
        pictures();
    };
}

// Reading the font configuration (its files and the caches of the installed faces) takes
// several milliseconds, and longer from a cold disk; Qt's font database, which the first
// control's font opens, finds it read. The faces and the pictures follow on the same thread.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces)
{
    PrepareEnvironment();
    return std::async(std::launch::async, ReadingAhead(std::move(faces)));
}

// A window's backing store is new memory, shared with the X server: the first paint would take
// a page fault for each of its pages as it reaches them (3 MiB for the board).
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

TEditsMadeIn::TEditsMadeIn(TForm &form, const TFontDescription &font)
    : m_applicationFont(QApplication::font())
{
    const QFont made = MakeFont(font);
    QApplication::setFont(made);
    form.setFont(made);
}

TEditsMadeIn::~TEditsMadeIn()
{
    QApplication::setFont(m_applicationFont);
}
