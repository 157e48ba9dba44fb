// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead.h: the start's work ahead, on a thread of its own while Qt connects to the display
// and the forms are built: the font configuration, the faces that the descriptions name and
// the pictures that one control each shows. What each piece buys, and how to take it out, is
// in bench/README.md ("What the start does ahead").
//
// The rules that the reading thread needs, each checked by tests/forms/startahead_test.cpp:
// - It reads the environment (fontconfig and the JPEG decoder look up their variables) while
//   the main thread goes on: every variable that the program adds or removes for Qt is set
//   before ReadAhead starts, and what changes later moves no entry of the environment. Qt
//   removes one variable while it connects, DESKTOP_STARTUP_ID, which PrepareEnvironment puts
//   last, where its removal moves no other entry; a value given later to a variable already
//   set is written in place; GiveBackTheEnvironment removes the program's own from the end,
//   where they stand, and waits for the reading thread before it adds one back.
// - It reads the locale's data (fontconfig reads numbers by it), never its name:
//   PrepareEnvironment sets the user's locale, as Qt sets it again when it starts, so that
//   Qt's setting leaves the data of every category where it is.
// - It touches nothing of Qt's but QImage and QByteArray: the first thread that makes a QObject
//   or asks for its QThread becomes Qt's main thread, and the reading thread starts before
//   QApplication exists. The pictures' bytes are taken from the resources on the main thread.
// - The main thread waits for the font configuration and the faces before Qt's font database
//   opens (the first font that a control asks for), so that the configuration is read once.
#pragma once

#include "fonts.h"

#include <QFont>

#include <functional>
#include <future>

#include <vector>

// The environment and the locale as the reading thread needs them (the rules above): the
// locale set to the user's, DESKTOP_STARTUP_ID moved to the end. ReadAhead does this first.
void PrepareEnvironment();

// Before Qt starts, once the environment is complete: reads the font configuration, then finds
// the faces that the registered descriptions' fonts name (given to faces, for KnowFaces) and
// decodes the pictures that one control each shows (for LoadPictureLater), on a thread of its
// own. The future is ready when all of it is done.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces);
// The same work, for whatever thread runs it.
std::function<void()> ReadingAhead(std::promise<std::vector<TKnownFace>> faces);


