// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzle_file.cpp: ReadPuzzleFile over any bytes, as a teacher's file may hold them. Every
// message names a line of the file or the file as a whole, is UTF-8 without a control
// character and quotes little of the file; a file read right gives a definition that breaks no
// rule, so that whatever the checker accepts compiles.
#include "require.h"

#include "puzzle.h"
#include "puzzlefile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Strict UTF-8 with no control character.
bool IsShownUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const int extra = lead < 0x80     ? 0
            : lead >= 0xC2 && lead < 0xE0 ? 1
            : lead >= 0xE0 && lead < 0xF0 ? 2
            : lead >= 0xF0 && lead < 0xF5 ? 3
                                          : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        if (lead < 0x20 || lead == 0x7F)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((std::uint8_t(text[i + std::size_t(k)]) & 0xC0) != 0x80)
                return false;
        }
        i += std::size_t(extra) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const TPuzzleFileReading reading = ReadPuzzleFile(bytes);
    const int lines = int(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const TPuzzleFileError &error : reading.Errors) {
        REQUIRE(error.Line >= 0 && error.Line <= lines);
        REQUIRE(!error.Message.empty());
        REQUIRE(IsShownUtf8(error.Message));
        // The longest message quotes three answers of at most 40 characters each.
        REQUIRE(error.Message.size() < 2000);
    }
    if (reading.isRight()) {
        const TPuzzleFile &puzzle = reading.Puzzle;
        REQUIRE(!puzzle.Rows.empty() && puzzle.TitleLine > 0 && !puzzle.Title.empty());
        REQUIRE(BrokenRule(DefinitionOf(puzzle)) == TPuzzleRule::None);
        const std::string picture = PuzzlePicture("file", puzzle);
        REQUIRE(!picture.empty() && picture.back() == '\n');
        for (std::size_t start = 0; start < picture.size();) {
            const std::size_t end = picture.find('\n', start);
            REQUIRE(IsShownUtf8(std::string_view(picture).substr(start, end - start)));
            start = end + 1;
        }
    }
    return 0;
}
