// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlelook.h: whether a puzzle looks right in the main window at 1024 x 768.
#pragma once

#include "puzzle.h"
#include "puzzlefile.h"

#include <vector>

// The title fits its box, the credit line stays inside the picture's frame, every row with
// its number label and its mark stands inside the frame, and every clue line fits its one
// line; measured in the window's own fonts and boxes, as the window draws them, for what the
// reading of its file found right. Each size that is too large is said also in letters or
// cells, so that the teacher knows how much to cut. Needs a QGuiApplication.
std::vector<TPuzzleFileError> CheckPuzzleLook(const TPuzzleFile &puzzle);
