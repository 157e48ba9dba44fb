// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaywatcher.h: inside the display library, what the switch tells the display watcher
// (display.h has the watcher's end at once).
#pragma once

#include "x11display.h"

#include <string>

namespace DisplayWatcher {

// The display has been or is about to be switched: on the program's end the watcher is to put
// back saved, on the display named displayName. The first hold starts the watcher, with the
// message already in its socket.
void hold(const std::string &displayName, const X11Display::SavedDisplay &saved);

// The program has restored the display itself: the watcher has nothing left to do.
void release();

} // namespace DisplayWatcher
