// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cp1251_test.cpp: the mapping between code-page bytes and Unicode characters.
#include "cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// To survive, each of the 256 bytes needs a character of its own. That includes byte 152, which
// Windows-1251 leaves unassigned.
TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        const auto back = cp1251::FromUnicode(cp1251::ToUnicode(std::uint8_t(byte)));
        // Reading an empty optional is undefined, so the test must stop here if no byte came back.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(int(*back), byte);
    }
}

TEST(Cp1251, AsciiHalfIsUnchanged)
{
    for (int byte = 0; byte < 128; ++byte)
        EXPECT_EQ(int(cp1251::ToUnicode(std::uint8_t(byte))), byte) << "byte " << byte;
}

// Both cases run in step, small letters from byte 224 and U+0430, capitals from byte 192 and
// U+0410. For i = 31, byte 255 is U+044F, я. The letter ё lies outside both runs and is tested
// with the other characters.
TEST(Cp1251, CyrillicAlphabetFillsTheTopRowsInOrder)
{
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1) + " of the alphabet");
        EXPECT_EQ(int(cp1251::ToUnicode(std::uint8_t(224 + i))), 0x0430 + i);
        EXPECT_EQ(cp1251::FromUnicode(char32_t(0x0430 + i)), std::uint8_t(224 + i));
        EXPECT_EQ(int(cp1251::ToUnicode(std::uint8_t(192 + i))), 0x0410 + i);
        EXPECT_EQ(cp1251::FromUnicode(char32_t(0x0410 + i)), std::uint8_t(192 + i));
    }
}

// One pair of byte and character, checked in both directions.
struct CharCase {
    const char *name;
    std::uint8_t byte;
    char32_t unicode;
};

// Characters outside the two alphabet blocks that the crossword's texts might meet.
const CharCase OtherCharacters[] = {
    { "SmallYo", 184, U'ё' },
    { "CapitalYo", 168, U'Ё' },
    { "NumeroSign", 185, U'№' },
    { "FirstOfTheAlphabetA", 224, U'а' },
    { "LastOfTheAlphabetYa", 255, U'я' },
    { "LeftGuillemet", 171, U'«' },
    { "RightGuillemet", 187, U'»' },
    { "EmDash", 151, U'—' },
    { "NoBreakSpace", 160, U'\u00A0' },
    { "EuroSign", 136, U'€' },
};

TEST(Cp1251, OtherCharactersHaveTheirCodePageBytes)
{
    for (const CharCase &c : OtherCharacters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(char32_t(cp1251::ToUnicode(c.byte)), c.unicode);
        EXPECT_EQ(cp1251::FromUnicode(c.unicode), c.byte);
    }
}

// U+0100 must not be cut to its low byte, which would give 0. U+0080 must not pass through as byte
// 128, as the code page has another character there.
TEST(Cp1251, CharactersOutsideTheCodePageHaveNoByte)
{
    const struct {
        const char *name;
        char32_t unicode;
    } cases[] = {
        { "LatinSmallEWithAcute", U'é' },         { "CjkIdeograph", U'中' },
        { "LatinCapitalAWithMacron", U'\u0100' }, { "FirstC1Control", U'\u0080' },
        { "ReplacementCharacter", U'\uFFFD' },    { "CharacterBeyondTheBasicPlane", U'\U0001F600' },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(cp1251::FromUnicode(c.unicode).has_value());
    }
}

// Each byte becomes one UTF-16 unit, so the text keeps its length.
TEST(Cp1251, DecodeConvertsEveryByteOfAText)
{
    EXPECT_EQ(cp1251::Decode("\xF2\xEE\xED\xED\xE0"), u"тонна");
    EXPECT_EQ(cp1251::Decode("\xB9 5, \xB8\xEB\xEA\xE0"), u"№ 5, ёлка");
    EXPECT_EQ(cp1251::Decode(""), u"");
}

TEST(Cp1251, EncodeConvertsATextThatTheCodePageHolds)
{
    EXPECT_EQ(cp1251::Encode(u"тонна"), std::string("\xF2\xEE\xED\xED\xE0"));
    EXPECT_EQ(cp1251::Encode(u"№ 5, ёлка"), std::string("\xB9 5, \xB8\xEB\xEA\xE0"));
    // An empty text is a success that holds an empty string, unlike the empty optional that
    // reports a failure.
    const auto empty = cp1251::Encode(u"");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
}

// One such character anywhere, even as the last, fails the whole text: nothing is dropped or
// replaced, and no partial result comes back.
TEST(Cp1251, EncodeFailsOnOneCharacterThatTheCodePageLacks)
{
    EXPECT_FALSE(cp1251::Encode(u"кафе café").has_value());
    EXPECT_FALSE(cp1251::Encode(u"中").has_value());
    EXPECT_FALSE(cp1251::Encode(u"тонна\u0100").has_value());
}

TEST(Cp1251, BuildTimeTextHoldsTheCodePageBytes)
{
    // The constexpr makes the compiler do the conversion from UTF-8. The length counts code-page
    // bytes, 5 here, where the UTF-8 source takes 9.
    constexpr cp1251::Text text = u8"ёж №1";
    EXPECT_EQ(text.length(), 5);
    // The literal is split because a hex escape takes in every hex digit after it: written
    // together, the 1 would become part of \xB9.
    EXPECT_EQ(text.view(),
              "\xB8\xE6 \xB9"
              "1");
    EXPECT_TRUE(cp1251::Text().isEmpty());
}

} // namespace
