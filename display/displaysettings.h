// displaysettings.h: the display's size and its mode switch, over XRandR on X11.
#pragma once

#include "devmode.h"

#include <cstdint>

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
