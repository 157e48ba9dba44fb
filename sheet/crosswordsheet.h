// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// crosswordsheet.h: the crossword as a printed A4 sheet: the pupils' pages, then the key.
#pragma once

#include "puzzle.h"

#include <QString>

// Writes the crossword as a PDF: the pupils' sheet (a line for the pupil's name and class,
// the title and the line under it, the empty grid with the key column shaded, the heading
// and the numbered clues, which continue on further pages where they do not fit the first),
// then the teacher's key on the last page (the grid with every answer written in and the key
// word under it). The grid is the board's own layout, scaled to paper; the texts are in the
// main window's fonts. Needs a QGuiApplication; false when the file cannot be written.
bool PrintCrosswordSheet(const TCrosswordDefinition &definition, const QString &fileName);
