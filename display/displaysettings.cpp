// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaysettings.cpp: the display's size and its mode switch, over XRandR on X11.
#include "display.h"

#include "displaywatcher.h"
#include "x11display.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>
#include <optional>

namespace {

// The configuration held from the first request of a run until the display is switched back
// to the size the screen had then; a request for that size puts back the whole configuration
// (mode, rate, panning, screen size), not merely a mode of that size.
struct Held {
    X11Display::SavedDisplay saved;
    TDisplaySize found;
};
std::optional<Held> Saved;

void Hold(const TDisplaySize &current, std::uint32_t width, std::uint32_t height)
{
    const auto saved = X11Display::saveConfiguration(int(width), int(height));
    if (!saved)
        return;
    Saved = Held { *saved, current };
    // A display found at the size asked for, and standing at it, has nothing to be put back
    // however the program ends: no watcher is started for it. One that another copy switched,
    // or that is about to be switched, is the watcher's before the switch.
    const auto is = [&](int w, int h) {
        return std::uint32_t(w) == width && std::uint32_t(h) == height;
    };
    if (!is(saved->foundWidth, saved->foundHeight) || !is(current.Width, current.Height))
        DisplayWatcher::hold(X11Display::displayName(), *saved);
}

bool Restore()
{
    const bool restored = X11Display::restoreConfiguration(Saved->saved);
    Saved.reset();
    DisplayWatcher::release();
    return restored;
}

struct TScreenOnOutput {
    TDisplaySize output;
    TDisplaySize screen;
    bool shown = false;
};

std::optional<TScreenOnOutput> ScreenOnOutput;

} // namespace

void ShowScreenOnOutput(TDisplaySize output, TDisplaySize screen)
{
    ScreenOnOutput = TScreenOnOutput { output, screen, false };
}

bool IsScreenOnOutputShown()
{
    return ScreenOnOutput && ScreenOnOutput->shown;
}

TDisplaySize ScreenOutput()
{
    return ScreenOnOutput ? ScreenOnOutput->output : TDisplaySize {};
}

namespace {

// The size read last, until a request may have changed the display or the screens change.
std::optional<TDisplaySize> Known;

} // namespace

TDisplaySize PrimaryScreenSize()
{
    if (ScreenOnOutput)
        return ScreenOnOutput->shown ? ScreenOnOutput->screen : ScreenOnOutput->output;
    if (X11Display::isAvailable()) {
        if (const auto size = X11Display::screenSize())
            return *size;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    return { geometry.width(), geometry.height(), geometry.left(), geometry.top() };
}

TDisplaySize KnownScreenSize()
{
    if (!Known)
        Known = PrimaryScreenSize();
    return *Known;
}

void ForgetScreenSize()
{
    Known.reset();
}

std::int32_t ChangeDisplaySettingsA(const TDevModeA *mode, std::uint32_t flags)
{
    // A change is only ever made for the running session: no flag stores it anywhere.
    static_cast<void>(flags);
    if (!mode)
        return DISP_CHANGE_FAILED;

    // A dimension the record does not flag keeps its current value (the board's set-up has
    // just read it).
    TDisplaySize current = KnownScreenSize();
    const std::uint32_t fields = mode->get32(TDevModeA::OffsetFields);
    const std::uint32_t width = (fields & DM_PELSWIDTH) ? mode->get32(TDevModeA::OffsetPelsWidth)
                                                        : std::uint32_t(current.Width);
    const std::uint32_t height = (fields & DM_PELSHEIGHT) ? mode->get32(TDevModeA::OffsetPelsHeight)
                                                          : std::uint32_t(current.Height);
    constexpr auto largest = std::uint32_t(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > largest || height > largest)
        return DISP_CHANGE_BADMODE;

    if (ScreenOnOutput) {
        // The server is left alone: the switch is the application's own.
        const auto is = [&](const TDisplaySize &size) {
            return int(width) == size.Width && int(height) == size.Height;
        };
        if (!is(ScreenOnOutput->screen) && !is(ScreenOnOutput->output))
            return DISP_CHANGE_BADMODE;
        ForgetScreenSize();
        // An output of the screen's own size still takes it, so the screen covers the output.
        ScreenOnOutput->shown = is(ScreenOnOutput->screen);
        return DISP_CHANGE_SUCCESSFUL;
    }

    if (X11Display::isAvailable()) {
        if (Saved && int(width) == Saved->found.Width && int(height) == Saved->found.Height) {
            ForgetScreenSize();
            if (Restore())
                return DISP_CHANGE_SUCCESSFUL;
            // The saved mode is gone (or the server refuses it): a mode of the size will do.
            current = PrimaryScreenSize();
        } else if (!Saved) {
            Hold(current, width, height);
        }
    }

    if (int(width) == current.Width && int(height) == current.Height)
        return DISP_CHANGE_SUCCESSFUL;

    ForgetScreenSize();
    switch (X11Display::switchMode(int(width), int(height))) {
    case X11Display::SwitchResult::Switched:
        return DISP_CHANGE_SUCCESSFUL;
    case X11Display::SwitchResult::NoSuchMode:
        return DISP_CHANGE_BADMODE;
    case X11Display::SwitchResult::Refused:
        break;
    }
    return DISP_CHANGE_FAILED;
}
