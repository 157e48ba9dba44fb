// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// display.h: what the form library and the windows may ask of the display: the switch request
// and its answer, the screen's size, what the server is, the window manager's messages, and the
// watcher's end at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The 156-byte display-settings record that asks the display for a new mode. It is kept as
// its bytes, little-endian, so that its layout is exactly the platform's whatever the
// compiler's padding: device name, versions, colour depth, flags and refresh rate stay 0 and
// only the fields below are ever filled.
struct TDevModeA {
    static constexpr std::size_t Size = 156;
    static constexpr std::size_t OffsetSize = 36; // dmSize, 16 bits
    static constexpr std::size_t OffsetFields = 40; // dmFields, 32 bits
    static constexpr std::size_t OffsetPelsWidth = 108; // dmPelsWidth, 32 bits
    static constexpr std::size_t OffsetPelsHeight = 112; // dmPelsHeight, 32 bits

    std::array<std::uint8_t, Size> Bytes {};

    constexpr void put16(std::size_t offset, std::uint16_t v)
    {
        Bytes[offset] = std::uint8_t(v);
        Bytes[offset + 1] = std::uint8_t(v >> 8);
    }
    constexpr void put32(std::size_t offset, std::uint32_t v)
    {
        for (std::size_t i = 0; i < 4; ++i)
            Bytes[offset + i] = std::uint8_t(v >> (8 * i));
    }
    constexpr std::uint16_t get16(std::size_t offset) const
    {
        return std::uint16_t(Bytes[offset] | Bytes[offset + 1] << 8);
    }
    constexpr std::uint32_t get32(std::size_t offset) const
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= std::uint32_t(Bytes[offset + i]) << (8 * i);
        return v;
    }
};

constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;

// A size on the display, and where its top-left corner stands.
struct TDisplaySize {
    int Width = 0;
    int Height = 0;
    // Where the primary screen's top-left corner stands on the desktop: 0, 0 but where
    // another monitor lies left of it or above it.
    int Left = 0;
    int Top = 0;
};

// Where no program may switch the display (Xwayland), the application shows a screen of its
// own instead: the output, in the application's pixels, and the smaller screen that a switch
// to its size brings up on it. From then on a request for that size switches to it and one
// for the output's size switches back; no other size is offered.
void ShowScreenOnOutput(TDisplaySize output, TDisplaySize screen);
// True while that screen is up: the main window then stands on it, and it covers the output.
bool IsScreenOnOutputShown();
// The output of ShowScreenOnOutput; zero sizes when there is none.
TDisplaySize ScreenOutput();

// The primary screen's size at the moment of the call: on X11 the X server's answer,
// not a value cached until the change events arrive; elsewhere Qt's primary screen.
TDisplaySize PrimaryScreenSize();
// The same, read once and kept until a display-mode request may have changed the display or
// ForgetScreenSize is called.
TDisplaySize KnownScreenSize();
// The screens have changed (the window system says so): the size kept is out of date.
void ForgetScreenSize();

constexpr std::int32_t DISP_CHANGE_SUCCESSFUL = 0;
constexpr std::int32_t DISP_CHANGE_FAILED = -1;
constexpr std::int32_t DISP_CHANGE_BADMODE = -2;

// Switches the primary output to a mode of the width and height that the record asks
// for, leaving depth and refresh to the system. A switch that the server refuses or
// that no mode fits leaves the display as it was. Without an X11 display every switch
// is refused. Flags 0: the change is not stored anywhere.
// The first request of a run saves the display's whole configuration (or takes the one
// that a running copy recorded); a later request for the size the screen had then puts that
// configuration back exactly, rate, panning and screen size included.
// A request that finds the display at its size already, or that is refused before the server
// is asked, changes nothing and keeps the size that KnownScreenSize has.
std::int32_t ChangeDisplaySettingsA(const TDevModeA *mode, std::uint32_t flags);

namespace X11Display {

// What the X server named by DISPLAY is, asked on a connection of its own before the
// application object exists.
struct ServerInfo {
    // Xwayland, the X server of a Wayland desktop, where no client may change the display.
    bool isXwayland = false;
    // On Xwayland, the primary output's place and size in the server's pixels; none when
    // unknown, and never asked of another server.
    std::optional<TDisplaySize> primaryOutput;
};

// Nothing when no X display can be opened. The connection stays open until endFirstLook.
std::optional<ServerInfo> describeServer();
// Once Qt has connected to the server: closes the connection of describeServer.
void endFirstLook();

// True when event, a native event as Qt hands it to native event filters, is the window
// manager's request to close the window (WM_PROTOCOLS with WM_DELETE_WINDOW).
bool isCloseRequest(const void *event, unsigned long window);

// Asks the server to repeat a held key by presses alone, with no release between them, for
// this program's connection; nothing without an X11 connection.
void repeatKeysByPressesAlone();

// Tells the application's own connection, as a window manager would, that window (one of
// the application's top-level windows) is the active window now; the X input focus is not
// touched. Nothing without an X11 connection.
void announceActiveWindow(unsigned long window);

// The strips along the screen's edges that windows reserve for themselves, the desktop's
// panels and docks (_NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT for a whole edge), in the root
// window's pixels as it is now. A window manager keeps every other window out of them but a
// full-screen one. Empty without an X11 connection or where no window reserves one.
std::vector<TDisplaySize> reservedStrips();

// The frame that a window manager draws around a window, in pixels on each side.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The frame that the window manager states it draws around window (_NET_FRAME_EXTENTS), or
// nothing where it states none (yet); nothing without an X11 connection.
std::optional<FrameExtents> frameExtents(unsigned long window);

// Asks the window manager to state the frame it will draw around window, one of the
// application's top-level windows that is not mapped yet (_NET_REQUEST_FRAME_EXTENTS), and
// waits at most timeoutMs milliseconds for its answer, so that the window can be placed by its
// outer size before it shows. False where no window manager offers that or none answers in
// time.
bool requestFrameExtents(unsigned long window, int timeoutMs);

// True when event tells that the window manager stated another frame for window.
bool isFrameExtentsChange(const void *event, unsigned long window);

// The window that event reports destroyed (another client may destroy any window), or 0.
unsigned long destroyedWindow(const void *event);

// A mark of the application's requests to the server so far: events that the server made
// before it took in the requests after the mark carry an earlier one. 0 without X11.
std::uint32_t requestMark();
// The window that event, made by the server after the mark after, reports unmapped, or 0.
unsigned long unmappedWindow(const void *event, std::uint32_t after);
// Whether window is mapped now, as the server has it; nothing without an X11 connection.
std::optional<bool> isMapped(unsigned long window);
// Whether the window manager holds window minimised now; false without an X11 connection.
bool isMinimised(unsigned long window);
// Maps window, one of the application's, again in front, behind the toolkit's back (which
// still holds it shown); nothing without an X11 connection.
void mapAgain(unsigned long window);

} // namespace X11Display

// The watcher, a small process of the program's own that puts the display back when the
// program ends without doing so itself (killed outright, crashed, its X connection broken).
// The display's first hold starts it (the switch does, and only where the display is to stand
// other than it was found): display-watch, the executable beside the program's, spawned in a
// session and process group of its own and under a name other than the program's, so that
// neither a kill of the program's process group nor one of the program's name reaches it. The
// watcher waits on a socket from the program and ends when the program does; if the program
// then still held a switched display, the watcher first restores the saved configuration. A
// program that exits (rather than being killed) waits for its watcher to end. A watcher that
// dies is replaced as soon as the application's event loop sees it gone (or the next message
// finds it gone), and the new one is told what is held. Where none can be started the program
// runs without one, and says so in one line on stderr.
namespace DisplayWatcher {

// From a signal handler, for an end at once: the watcher restores what is held now (the
// program's own connection still open), and this returns once it has ended or after two
// seconds; nothing where no watcher runs. Async-signal-safe.
void endAtOnce();

} // namespace DisplayWatcher
