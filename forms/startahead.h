// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead.h: the start's work ahead, on threads of its own: the font configuration, the
// descriptions' faces and pictures, the session bus, and the pages of the main window's
// backing store.
//
// The rules that these threads need:
// - The reading thread reads the environment and the locale while the main thread goes on:
//   every environment variable is set before ReadAhead starts, later only the value of one
//   already set changes (that is done in place), and the locale is left alone.
// - The first thread that uses Qt becomes Qt's main thread. ReadAhead meets Qt on the main
//   thread before the reading thread, which reads the pictures through Qt's resources,
//   starts; code moved onto a thread that runs before QApplication exists keeps to that.
// - Qt's font engines and glyph caches belong to the thread that made them: a font used on a
//   thread costs that thread its engines again. Only work that needs no Qt font (fontconfig,
//   the decoders) gains from a thread.
// - Nothing forks while other threads run: connecting to a session bus that the session does
//   not name makes libdbus fork the process to launch one, so the bus is connected ahead
//   only where the session names it, and the display watcher is forked first thing in main,
//   while the process has one thread.
#pragma once

#include "fonts.h"

#include <future>
#include <vector>

class QWidget;

// Before Qt starts, once the environment is complete: reads the font configuration, then
// finds the faces that the registered descriptions' fonts name (given to faces) and decodes
// the pictures that one control each shows (for LoadPictureLater), on a thread of its own.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces);

// Once Qt runs: connects to the session bus that the session names, on a thread of its own,
// so that the windows' first showing finds it connected; nothing where the session names none.
std::future<void> ConnectSessionBusAhead();

// Once the main form's window exists: makes the pages of its backing store present, so that
// the first paint takes no page fault for them.
std::future<void> MakeBackingStorePresent(QWidget *window);
