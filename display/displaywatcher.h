// displaywatcher.h: a small process of the program's own that puts the display back when the
// program ends without doing so itself (killed outright, crashed, its X connection broken).
#pragma once

#include "x11display.h"

#include <string>

namespace DisplayWatcher {

// First thing in main: where the command line names the watcher's role, the process is the
// watcher that start() spawned, and this runs it and never returns; otherwise it does nothing.
void RunIfWatcher(int argc, char **argv);

// Starts the watcher, while the process has one thread: a fork of the program, in a session
// and process group of its own and under a name other than the program's, so that neither a
// kill of the program's process group nor one of the program's name reaches it. The watcher
// waits on a socket from the program and ends when the program does; if the program then
// still held a switched display, the watcher first restores the saved configuration. A
// program that exits (rather than being killed) waits for its watcher to end. A watcher that
// dies is replaced as soon as the application's event loop sees it gone (or the next message
// finds it gone) by the program's own executable, spawned anew in the watcher's role (no
// fork: threads run then), and the new one is told what is held.
// Without a watcher (the fork failed, or start was never called) the calls below do nothing.
void start();

// The display has been or is about to be switched: on the program's end the watcher is to put
// back saved, on the display named displayName.
void hold(const std::string &displayName, const X11Display::SavedDisplay &saved);

// The program has restored the display itself: the watcher has nothing left to do.
void release();

// From a signal handler, for an end at once: the watcher restores what is held now (the
// program's own connection still open), and this returns once it has ended or after two
// seconds. Async-signal-safe.
void endAtOnce();

} // namespace DisplayWatcher
