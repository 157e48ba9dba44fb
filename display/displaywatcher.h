// displaywatcher.h: a small process of the program's own that puts the display back when the
// program ends without doing so itself (killed outright, crashed, its X connection broken).
#pragma once

#include "x11display.h"

#include <string>

namespace DisplayWatcher {

// Forks the watcher. Call it while the process still has one thread, before anything has
// spoken to the X server: the watcher later opens a connection of its own. It waits on a pipe
// from the program and ends when the program does; if the program then still held a
// switched display, the watcher first restores the saved configuration. A program that exits
// (rather than being killed) waits for its watcher to end. Without a watcher
// (the fork failed, or start was never called) the calls below do nothing.
void start();

// The display has been or is about to be switched: on the program's end the watcher is to put
// back saved, on the display named displayName.
void hold(const std::string &displayName, const X11Display::SavedDisplay &saved);

// The program has restored the display itself: the watcher has nothing left to do.
void release();

} // namespace DisplayWatcher
