// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// hostile_texts_test.cpp: texts that mean something to a compiler reach the built crossword as
// they stand in the puzzle file.
#include "puzzle.h"
#include "puzzlefile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(GeneratedDefinition, HoldsTrigraphsEscapesQuotesAndSplicesAsTheFileWritesThem)
{
    std::ifstream file(HOSTILE_TEXTS_FILE, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const TPuzzleFileReading reading = ReadPuzzleFile(bytes.str());
    ASSERT_TRUE(reading.isRight()) << FormatPuzzleFileErrors(HOSTILE_TEXTS_FILE, reading.Errors);
    const TCrosswordDefinition expected = DefinitionOf(reading.Puzzle);

    std::string all = expected.Title.str() + expected.Credit.str();
    for (int k = 1; k <= 3; ++k)
        all += expected.Words[k].Clue.str();
    // Each ?\? below is the two question marks of a trigraph, kept apart here.
    for (const char *sequence : { "?\?!", "?\?-", "?\?/", "?\?=", "\\n", "\\x41", "\\101",
                                  "\\u0041", "\"", "'", "*/", "//", "R\"(", "\\ " }) {
        EXPECT_NE(all.find(sequence), std::string::npos) << "the file no longer holds " << sequence;
    }
    EXPECT_EQ(expected.Words[2].Clue.str().back(), '\\') << "no clue ends in a backslash";

    EXPECT_EQ(BuiltInCrossword.Title.view(), expected.Title.view());
    EXPECT_EQ(BuiltInCrossword.Credit.view(), expected.Credit.view());
    EXPECT_EQ(BuiltInCrossword.KeyColumn, expected.KeyColumn);
    for (int k = 1; k <= SlotCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(BuiltInCrossword.Words[k].Answer.view(), expected.Words[k].Answer.view());
        EXPECT_EQ(BuiltInCrossword.Words[k].Clue.view(), expected.Words[k].Clue.view());
        EXPECT_EQ(BuiltInCrossword.Words[k].Shift, expected.Words[k].Shift);
    }
}

} // namespace
