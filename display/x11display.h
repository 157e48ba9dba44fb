// x11display.h: the X server's screen size and its mode switch over XRandR, with no X11 type in
// view.
#pragma once

#include "displaysettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace X11Display {

// What choosing among an output's modes needs to know of one mode.
struct ModeInfo {
    int width = 0;
    int height = 0;
    double refreshRate = 0; // Hz
    bool preferred = false; // the output names it among its preferred modes
};

// The index in modes of the mode to use for width x height, or -1 when no mode has exactly
// that size. A request carries no refresh rate, so the output's own preference decides
// first and the highest rate after it.
int chooseMode(const std::vector<ModeInfo> &modes, int width, int height);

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

// True when the application runs on an X11 connection; only then is the server asked.
bool isAvailable();

// The primary screen's size as the X server reports it now, which follows a switch at once;
// nothing without an X11 connection or when the server does not answer.
std::optional<TDisplaySize> screenSize();

enum class SwitchResult {
    Switched, // the server reports the requested size
    NoSuchMode, // no mode of the primary output, nor any screen size, has that size
    Refused, // a mode fits but the size did not change, or there is no X11 connection
};

// Switches the primary output to a mode of exactly width x height; its position, rotation
// and depth stay, chooseMode picks the refresh rate. Success is decided by reading the size
// back, because some servers answer a switch with success and change nothing.
SwitchResult switchMode(int width, int height);

// The primary output's configuration as the X server has it, in plain integers so that it
// can be handed to another process as bytes: the CRTC with its mode (by id, which keeps the
// refresh rate), position, rotation and outputs, the CRTC's panning, and the screen's size,
// which may be larger than the mode.
struct Configuration {
    struct Panning {
        std::int32_t left = 0, top = 0, width = 0, height = 0; // all 0: no panning
        std::int32_t trackLeft = 0, trackTop = 0, trackWidth = 0, trackHeight = 0;
        std::int32_t borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
        bool operator==(const Panning &) const = default;
    };
    static constexpr int MaxOutputs = 8;

    std::uint32_t crtc = 0;
    std::uint32_t mode = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t rotation = 0;
    std::int32_t outputCount = 0;
    std::array<std::uint32_t, MaxOutputs> outputs {};
    Panning panning;
    std::int32_t screenWidth = 0, screenHeight = 0;
    std::int32_t screenWidthMM = 0, screenHeightMM = 0;

    bool operator==(const Configuration &) const = default;
};

// The configuration that a run returns the display to. The first copy of the program that
// switches records it on the root window, so that a copy started while the display is
// switched returns to the configuration the first one found, not to the switched one. Each
// copy that holds the display owns one of a few X selections for as long as its connection
// lives, and the display comes back only when the last of them ends.
struct SavedDisplay {
    Configuration configuration;
    // The size of the CRTC's mode as it was found: where the saved mode is gone, a mode of
    // this size is returned to instead.
    std::int32_t foundWidth = 0, foundHeight = 0;
    // The size that the copies switched to.
    std::int32_t switchedWidth = 0, switchedHeight = 0;
    // This copy's selection among the copies that hold the display (-1: none was free), and
    // the unmapped window of its connection that owns it.
    std::int32_t slot = -1;
    std::uint32_t marker = 0;
};

// The configuration to return to, for a copy about to switch to switchedWidth x
// switchedHeight: the record of a running copy; or the record left by copies that are all
// gone, while the display still stands at the size they switched to; or else the server's
// configuration now, recorded on the root window. A record that does not fit the server (its
// CRTC, mode or outputs missing, its values out of range) is ignored, with a line on standard
// error. Nothing without an X11 connection or RandR 1.3.
std::optional<SavedDisplay> saveConfiguration(int switchedWidth, int switchedHeight);

// The end of this copy's hold, on the application's connection: while another copy holds
// the display it stays as it is; otherwise the saved configuration is put back (or, where its
// mode is gone, a mode of the size found) and the record removed. True when the display then
// stands as it should.
bool restoreConfiguration(const SavedDisplay &saved);

// The same on a connection of its own to displayName, for the watcher of a program that held
// saved; programGone: the program has ended, and the server is given a moment to take that
// in before the other copies are counted.
bool restoreConfiguration(const std::string &displayName, const SavedDisplay &saved,
                          bool programGone);

// The name of the display that the application's connection goes to, empty without one.
std::string displayName();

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

// The strips that one window's strut reserves on a screen of width x height: strut holds the
// 12 values of _NET_WM_STRUT_PARTIAL (left, right, top, bottom depth, then the first and last
// pixel along the edge of each) or the 4 of _NET_WM_STRUT (whole edges); each strip is cut
// to the screen, and those that are empty left out.
std::vector<TDisplaySize> stripsOfStrut(std::vector<unsigned long> strut, int width,
                                        int height);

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
