// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead.h: the start's work ahead, on a thread of its own while Qt connects to the display
// and the forms are built: the font configuration, the faces that the descriptions name and
// the pictures that one control each shows; the pages of the main window's backing store, on
// another; and the one piece of work that the start leaves out, the default face for the
// letter cells. What each piece buys, and how to take it out, is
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
// - It runs ReadingNiceness nicer than the program, behind the main thread and the X server,
//   which the start waits on first.
// - MakeBackingStorePresent takes the window's backing store for a QImage, as Qt's xcb
//   platform makes it (startahead_test checks that it still does); a store of another kind
//   is left to the first paint.
#pragma once

#include "fonts.h"

#include <QFont>

#include <functional>
#include <future>

class QWidget;
#include <vector>

// The environment and the locale as the reading thread needs them (the rules above): the
// locale set to the user's, DESKTOP_STARTUP_ID moved to the end. ReadAhead does this first.
void PrepareEnvironment();

// How much nicer than the program the reading thread runs: behind the main thread and the X
// server (at most 19).
constexpr int ReadingNiceness = 10;

// Before Qt starts, once the environment is complete: reads the font configuration, then finds
// the faces that the registered descriptions' fonts name (given to faces, for KnowFaces) and
// decodes the pictures that one control each shows (for LoadPictureLater), on a thread of its
// own. The future is ready when all of it is done.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces);
// The same work, for whatever thread runs it.
std::function<void()> ReadingAhead(std::promise<std::vector<TKnownFace>> faces);

// Once the main form's window exists: makes the pages of its backing store present on a thread
// of its own, so that the first paint takes no page fault for them.
std::future<void> MakeBackingStorePresent(QWidget *window);

class TForm;

// While it lives, the edit boxes made on form are made in font. An edit box lays its empty
// text out as it is made, first in the application's font, then in the one it takes from its
// form: for boxes that are given font anyway (the letter cells) that would look up the
// default face, with a search of the installed faces and an engine, for their empty text
// alone (startahead_test checks that Qt's edit box still does so, and that these do not). The
// form keeps font as its own, which none of its other controls takes (each has a font of its
// own); the application's font comes back at the end.
class TEditsMadeIn {
public:
    TEditsMadeIn(TForm &form, const TFontDescription &font);
    ~TEditsMadeIn();
    TEditsMadeIn(const TEditsMadeIn &) = delete;
    TEditsMadeIn &operator=(const TEditsMadeIn &) = delete;

private:
    QFont m_applicationFont;
};
