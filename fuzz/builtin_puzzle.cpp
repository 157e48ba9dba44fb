// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// builtin_puzzle.cpp: the crossword the fuzz targets run on: the built-in puzzle file, read by
// the model's own reader when the target starts.
#include "puzzlefile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

TCrosswordDefinition ReadBuiltInPuzzle()
{
    std::ifstream file(CROSSWORD_PUZZLE_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const TPuzzleFileReading reading = ReadPuzzleFile(text.str());
    if (!file || !reading.isRight()) {
        std::fprintf(stderr, "%s",
                     file ? FormatPuzzleFileErrors(CROSSWORD_PUZZLE_FILE, reading.Errors).c_str()
                          : CROSSWORD_PUZZLE_FILE ": cannot be read\n");
        std::abort();
    }
    return DefinitionOf(reading.Puzzle);
}

} // namespace

const TCrosswordDefinition BuiltInCrossword = ReadBuiltInPuzzle();
