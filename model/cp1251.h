// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cp1251.h: the single-byte Cyrillic code page in which every text of the crossword is kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

// Bytes 0x00..0x7F are ASCII and 0xC0..0xFF are А..я in alphabetical order; the
// rows between hold the other Cyrillic letters and the typographic signs. Byte 0x98
// has no character of its own and maps to U+0098, as the platform's converter does,
// so that every byte survives a round trip.
inline constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

constexpr char16_t ToUnicode(std::uint8_t byte)
{
    return byte < 0x80 ? char16_t(byte) : UpperHalf[byte - 0x80];
}

// The byte that stands for the character, or nothing when the code page cannot hold it.
constexpr std::optional<std::uint8_t> FromUnicode(char32_t ch)
{
    if (ch < 0x80)
        return std::uint8_t(ch);
    // А..я, nearly every character the crossword sees, without a search of the table.
    if (ch >= 0x0410 && ch <= 0x044F)
        return std::uint8_t(0xC0 + (ch - 0x0410));
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        if (UpperHalf[i] == ch)
            return std::uint8_t(0x80 + i);
    }
    return std::nullopt;
}

std::u16string Decode(std::string_view bytes);
// Nothing when one of the characters has no byte in the code page.
std::optional<std::string> Encode(std::u16string_view text);

// A text fixed when the program is built, written as UTF-8 in the source and kept as
// code-page bytes. A character that the code page lacks stops the build.
class Text {
public:
    // Room for any clue that fits its line under the board, even one of narrow signs only.
    static constexpr int Capacity = 256;

    constexpr Text() = default;
    consteval Text(const char8_t *utf8)
    {
        while (*utf8) {
            char32_t ch = 0;
            const auto lead = std::uint8_t(*utf8++);
            int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            ch = extra == 0  ? lead
                : extra == 1 ? lead & 0x1F
                : extra == 2 ? lead & 0x0F
                             : lead & 0x07;
            while (extra-- > 0)
                ch = (ch << 6) | (std::uint8_t(*utf8++) & 0x3F);
            const auto byte = FromUnicode(ch);
            if (!byte)
                throw "character outside code page 1251";
            if (m_length == Capacity)
                throw "text longer than the capacity of cp1251::Text";
            m_bytes[m_length++] = char(*byte);
        }
    }

    // Code-page bytes as they are, for the tools that build definitions; nothing when they
    // do not fit.
    static constexpr std::optional<Text> FromBytes(std::string_view bytes)
    {
        if (bytes.size() > std::size_t(Capacity))
            return std::nullopt;
        Text text;
        for (char byte : bytes)
            text.m_bytes[text.m_length++] = byte;
        return text;
    }

    constexpr int length() const { return m_length; }
    constexpr bool isEmpty() const { return m_length == 0; }
    constexpr std::uint8_t at(int i) const { return std::uint8_t(m_bytes[i]); }
    constexpr std::string_view view() const { return { m_bytes.data(), std::size_t(m_length) }; }
    std::string str() const { return std::string(view()); }

private:
    std::array<char, Capacity> m_bytes {};
    int m_length = 0;
};

} // namespace cp1251
