// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cell_char.cpp: IsCellChar over the code page, and the code page's conversions, for any
// characters. A typed character reaches IsCellChar as its code-page byte, or as '?' when the
// code page lacks it: a cell then takes exactly Backspace and the letters а to я, whatever
// character was typed. Every byte of the code page survives a round trip through Unicode.
#include "require.h"

#include "cellinput.h"
#include "cp1251.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool IsLowerCaseCyrillic(char32_t ch)
{
    return ch >= U'а' && ch <= U'я';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The input as one character of 32 bits, as UTF-16 code units, and as code-page bytes.
    char32_t ch = 0;
    std::memcpy(&ch, data, size < sizeof ch ? size : sizeof ch);
    const auto byte = cp1251::FromUnicode(ch);
    const std::uint8_t typed = byte.value_or(std::uint8_t('?'));
    REQUIRE(IsCellChar(typed) == (ch == U'\b' || IsLowerCaseCyrillic(ch)));
    if (byte)
        REQUIRE(cp1251::ToUnicode(*byte) == ch);

    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (char b : bytes) {
        const auto u = std::uint8_t(b);
        REQUIRE(IsCellChar(u) == (u == 8 || IsLowerCaseCyrillic(cp1251::ToUnicode(u))));
        REQUIRE(cp1251::FromUnicode(cp1251::ToUnicode(u)) == u);
    }
    REQUIRE(cp1251::Encode(cp1251::Decode(bytes)) == bytes);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const auto encoded = cp1251::Encode(units);
    bool representable = true;
    for (char16_t unit : units)
        representable = representable && cp1251::FromUnicode(unit).has_value();
    REQUIRE(encoded.has_value() == representable);
    if (encoded)
        REQUIRE(cp1251::Decode(*encoded) == units);
    return 0;
}
