// puzzlelook.h: whether a puzzle looks right in the main window at 1024 x 768.
#pragma once

#include "puzzle.h"
#include "puzzlefile.h"

#include <optional>

// The title fits its box, the credit line stays inside the picture's frame, every row with
// its number label and its mark stands inside the frame, and every clue line fits its one
// line; measured in the window's own fonts and boxes, as the window draws them, for a puzzle
// that the reading of its file found right. Needs a QGuiApplication.
std::optional<TPuzzleFileError> CheckPuzzleLook(const TPuzzleFile &puzzle);
