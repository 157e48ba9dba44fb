// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// x11display.cpp: the X server asked on the application's own connection, Qt's: the screen
// size, the mode switch and the saved configuration (whose requests x11server.cpp makes), and
// the window manager's messages.
#include "x11display.h"

// Qt's headers come before Xlib's, whose Status and Bool macros they would not survive.
#include <QGuiApplication>

#include "x11server.h"
#include "xcbhold.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace X11Display {

namespace {

    // The connection Qt already holds, as Xlib's display and as xcb's connection. The look at
    // the server before Qt starts opens one of its own and closes it; a program that Qt runs
    // offscreen asks the server nothing.
    QNativeInterface::QX11Application *applicationX11()
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    }

    Display *applicationDisplay()
    {
        auto *x11 = applicationX11();
        return x11 ? x11->display() : nullptr;
    }

} // namespace

bool isAvailable()
{
    return applicationDisplay() != nullptr;
}

std::optional<TDisplaySize> screenSize()
{
    auto *x11 = applicationX11();
    if (!x11)
        return std::nullopt;
    return currentSize(x11->connection(), DefaultScreen(x11->display()));
}

std::optional<SavedDisplay> saveConfiguration(int switchedWidth, int switchedHeight)
{
    auto *x11 = applicationX11();
    if (!x11)
        return std::nullopt;
    return saveConfiguration(x11->connection(), DefaultScreen(x11->display()), switchedWidth,
                             switchedHeight);
}

bool restoreConfiguration(const SavedDisplay &saved)
{
    Display *display = applicationDisplay();
    if (!display)
        return false;
    return restoreConfiguration(display, saved);
}

std::string displayName()
{
    Display *display = applicationDisplay();
    return display ? std::string(DisplayString(display)) : std::string();
}

SwitchResult switchMode(int width, int height)
{
    Display *display = applicationDisplay();
    if (!display)
        return SwitchResult::Refused;
    return switchMode(display, width, height);
}

bool isCloseRequest(const void *event, unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !event)
        return false;
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = static_cast<const xcb_client_message_event_t *>(event);
    if (message->window != window || message->format != 32)
        return false;
    static const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    static const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    return message->type == protocols && message->data.data32[0] == deleteWindow;
}

void repeatKeysByPressesAlone()
{
    if (Display *display = applicationDisplay())
        XkbSetDetectableAutoRepeat(display, True, nullptr);
}

void announceActiveWindow(unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return;
    // An activation message (source indication 1, an application) delivered to the window
    // itself and to no window manager; the toolkit takes it for the window's activation.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

namespace {

    // A list property of format 32 (window ids, cardinals), at most most values; empty where
    // window has none of that type.
    std::vector<unsigned long> listProperty(Display *display, Window window, Atom property,
                                            Atom type, long most)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType,
                               &format, &count, &after, &data)
            != Success)
            return {};
        const PropertyData owned(data);
        if (!data || actualType != type || format != 32)
            return {};
        // Format-32 data comes as longs.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        return { values, values + count };
    }

} // namespace

std::vector<TDisplaySize> stripsOfStrut(std::vector<unsigned long> strut, int width, int height)
{
    if (strut.size() == 4) {
        const unsigned long lastY = height - 1, lastX = width - 1;
        strut.insert(strut.end(), { 0, lastY, 0, lastY, 0, lastX, 0, lastX });
    }
    std::vector<TDisplaySize> strips;
    if (strut.size() != 12)
        return strips;
    const auto at = [&](int i) {
        return long(std::uint32_t(strut[i]));
    };
    const auto add = [&](long left, long top, long right, long bottom) {
        left = std::max(left, 0L);
        top = std::max(top, 0L);
        right = std::min(right, long(width));
        bottom = std::min(bottom, long(height));
        if (left < right && top < bottom)
            strips.push_back({ int(right - left), int(bottom - top), int(left), int(top) });
    };
    add(0, at(4), at(0), at(5) + 1);
    add(width - at(1), at(6), width, at(7) + 1);
    add(at(8), 0, at(9) + 1, at(2));
    add(at(10), height - at(3), at(11) + 1, height);
    return strips;
}

std::vector<TDisplaySize> reservedStrips()
{
    Display *display = applicationDisplay();
    if (!display)
        return {};
    // One round trip for the three names; where no window manager ever named its list of
    // windows, none is asked for, and a screen without one costs two round trips in all.
    char *names[]
        = { const_cast<char *>("_NET_CLIENT_LIST"), const_cast<char *>("_NET_WM_STRUT_PARTIAL"),
            const_cast<char *>("_NET_WM_STRUT") };
    Atom atoms[3] = {};
    XInternAtoms(display, names, 3, True, atoms);
    const auto [clientList, partialStrut, wholeStrut] = atoms;
    if (clientList == None)
        return {};
    const Window root = DefaultRootWindow(display);
    const std::vector<unsigned long> windows
        = listProperty(display, root, clientList, XA_WINDOW, 4096);
    if (windows.empty() || (partialStrut == None && wholeStrut == None))
        return {};
    // A window of the list may be gone by the time it is read (BadWindow).
    ErrorTrap trap(display);
    const auto screen = rootSize(display, root);
    if (!screen)
        return {};
    std::vector<TDisplaySize> strips;
    for (const unsigned long window : windows) {
        std::vector<unsigned long> strut;
        if (partialStrut != None)
            strut = listProperty(display, window, partialStrut, XA_CARDINAL, 12);
        if (strut.size() != 12 && wholeStrut != None)
            strut = listProperty(display, window, wholeStrut, XA_CARDINAL, 4);
        for (const TDisplaySize &strip : stripsOfStrut(strut, screen->Width, screen->Height))
            strips.push_back(strip);
    }
    return strips;
}

namespace {

    std::vector<unsigned long> statedFrame(Display *display, unsigned long window)
    {
        return listProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                            XA_CARDINAL, 4);
    }

} // namespace

std::optional<FrameExtents> frameExtents(unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return std::nullopt;
    ErrorTrap trap(display);
    const std::vector<unsigned long> stated = statedFrame(display, window);
    if (stated.size() != 4 || trap.hasErrors())
        return std::nullopt;
    const auto side = [&](int i) {
        return int(std::uint32_t(stated[i]));
    };
    return FrameExtents { side(0), side(1), side(2), side(3) };
}

bool requestFrameExtents(unsigned long window, int timeoutMs)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return false;
    ErrorTrap trap(display);
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const auto supported
        = listProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return false;
    if (statedFrame(display, window).size() == 4)
        return true;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // The manager answers by setting the property, within a millisecond on an idle machine;
    // each look is one round trip.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (statedFrame(display, window).size() != 4) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !trap.hasErrors();
}

bool isFrameExtentsChange(const void *event, unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !event)
        return false;
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(event);
    static const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    return notify->window == window && notify->atom == extents;
}

unsigned long destroyedWindow(const void *event)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    if (!generic || (generic->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return 0;
    return static_cast<const xcb_destroy_notify_event_t *>(event)->window;
}

std::uint32_t requestMark()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return 0;
    // A request that asks nothing: its number is the mark.
    return xcb_no_operation(x11->connection()).sequence;
}

unsigned long unmappedWindow(const void *event, std::uint32_t after)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    // Only the server's own unmap counts: any client may send an event that says one.
    if (!generic || generic->response_type != XCB_UNMAP_NOTIFY)
        return 0;
    if (std::int32_t(generic->full_sequence - after) < 0)
        return 0;
    const auto *unmap = static_cast<const xcb_unmap_notify_event_t *>(event);
    return unmap->event == unmap->window ? unmap->window : 0;
}

std::optional<bool> isMapped(unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return std::nullopt;
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || trap.hasErrors())
        return false;
    return attributes.map_state != IsUnmapped;
}

bool isMinimised(unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return false;
    ErrorTrap trap(display);
    // The window manager's record of the window's state: its first value, IconicState when
    // the window is minimised.
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *raw = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 1, False, state, &type, &format, &count,
                           &after, &raw)
        != Success)
        return false;
    const PropertyData data(raw);
    return data && format == 32 && count == 1
        && *reinterpret_cast<const long *>(data.get()) == IconicState;
}

void mapAgain(unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !window)
        return;
    XMapRaised(display, window);
    XFlush(display);
}

} // namespace X11Display
