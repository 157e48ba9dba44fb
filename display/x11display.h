// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// x11display.h: inside the display library, the X server's screen size, the mode switch over
// XRandR and the saved configuration, with no X11 type in view (display.h has what the rest
// of the program asks of the server).
#pragma once

#include "display.h"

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

// What the copies share on the server: the record on the root window, and the selections
// that the copies holding the display own. A running copy that holds the display owns one of
// them with a window of its connection. The server clears a selection when its owner's
// connection closes, however the copy ended, and no other client comes to own one by chance
// (a window id, by contrast, is handed out again to the next client).
inline constexpr char RecordAtomName[] = "_CROSSWORD_SAVED_DISPLAY";
inline constexpr int CopySlots = 16;
inline std::string copyAtomName(int slot)
{
    return "_CROSSWORD_DISPLAY_COPY_" + std::to_string(slot);
}

// The physical size that keeps the screen's density as the server gave it at connection time
// (a connection's own figures are not updated after a resize, but their ratio still holds);
// 96 pixels per inch when the server knows no physical size.
inline int millimetres(int pixels, int knownPixels, int knownMillimetres)
{
    if (knownPixels <= 0 || knownMillimetres <= 0)
        return int(pixels * 25.4 / 96 + 0.5);
    return int(double(pixels) * knownMillimetres / knownPixels + 0.5);
}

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

// The strips that one window's strut reserves on a screen of width x height: strut holds the
// 12 values of _NET_WM_STRUT_PARTIAL (left, right, top, bottom depth, then the first and last
// pixel along the edge of each) or the 4 of _NET_WM_STRUT (whole edges); each strip is cut
// to the screen, and those that are empty left out.
std::vector<TDisplaySize> stripsOfStrut(std::vector<unsigned long> strut, int width, int height);

} // namespace X11Display
