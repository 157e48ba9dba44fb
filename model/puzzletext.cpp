// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzletext.cpp: decoding, composing, naming and quoting the characters of a teacher's text.
#include "puzzletext.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace puzzletext {

// The four branches give one to four bytes by the size of the character: й (U+0439) takes the
// second and becomes D0 B9. Values aren't checked here, so text should come from DecodeUtf8, whose
// results are all in range, or from literals of the same kind.
std::string Utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t ch : text) {
        if (ch < 0x80) {
            out += char(ch);
        } else if (ch < 0x800) {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += char(0xE0 | (ch >> 12));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        } else {
            out += char(0xF0 | (ch >> 18));
            out += char(0x80 | ((ch >> 12) & 0x3F));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

// Decodes one character per pass and gives up at the first bad one, with no partial text returned.
// badAt is written on every pass, so it means something only when nothing is returned; for empty
// input it is left untouched.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t &badAt)
{
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        badAt = text.size();
        const auto lead = std::uint8_t(bytes[i]);
        // Number of continuation bytes the lead byte promises, or -1 where it can't start a
        // character: 80 to BF only continue one, C0 and C1 could only give overlong forms, and F5
        // upwards would pass U+10FFFF.
        const int extra = lead < 0x80     ? 0
            : lead >= 0xC2 && lead < 0xE0 ? 1
            : lead >= 0xE0 && lead < 0xF0 ? 2
            : lead >= 0xF0 && lead < 0xF5 ? 3
                                          : -1;
        // Checked before the loop below reads ahead, so a sequence cut off by the end of the bytes
        // is refused instead of being read past them.
        if (extra < 0 || i + extra >= bytes.size())
            return std::nullopt;
        // Keeps only the payload bits of the lead. For D0 B9 that is 0x10; the loop shifts it by
        // six and adds 0x39, giving U+0439, й.
        char32_t ch = extra == 0 ? lead
            : extra == 1         ? lead & 0x1F
            : extra == 2         ? lead & 0x0F
                                 : lead & 0x07;
        for (int k = 1; k <= extra; ++k) {
            const auto next = std::uint8_t(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            ch = (ch << 6) | (next & 0x3F);
        }
        // Two-byte forms need no overlong test, as their lead starts at C2.
        const bool overlong = (extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000);
        if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000))
            return std::nullopt;
        text += ch;
        i += extra + 1;
    }
    return text;
}

std::u32string Composed(std::u32string_view text)
{
    struct Pair {
        char32_t base, mark, composed;
    };
    static constexpr Pair Pairs[] = {
        { U'И', 0x0306, U'Й' }, { U'и', 0x0306, U'й' }, { U'Е', 0x0308, U'Ё' },
        { U'е', 0x0308, U'ё' }, { U'У', 0x0306, U'Ў' }, { U'у', 0x0306, U'ў' },
        { U'І', 0x0308, U'Ї' }, { U'і', 0x0308, U'ї' }, { U'Г', 0x0301, U'Ѓ' },
        { U'г', 0x0301, U'ѓ' }, { U'К', 0x0301, U'Ќ' }, { U'к', 0x0301, U'ќ' },
    };
    struct Single {
        char32_t from, to;
    };
    static constexpr Single Singles[] = {
        { 0x0340, 0x0300 }, { 0x0341, 0x0301 }, { 0x037E, U';' },
        { 0x0387, 0x00B7 }, { 0x1FEF, U'`' },   { 0x212A, U'K' },
    };
    std::u32string out;
    for (char32_t ch : text) {
        // Runs before the pairing, so a replaced mark can still compose: г followed by U+0341
        // becomes г with U+0301, then ѓ.
        for (const Single &s : Singles) {
            if (ch == s.from)
                ch = s.to;
        }
        // Looks at the last character written, not the last one read. No composed letter is a base
        // in the table, so a second breve after й is kept as a character of its own.
        const auto pair = std::find_if(std::begin(Pairs), std::end(Pairs), [&](const Pair &p) {
            return !out.empty() && p.base == out.back() && p.mark == ch;
        });
        if (pair != std::end(Pairs))
            out.back() = pair->composed;
        else
            out += ch;
    }
    return out;
}

bool IsBlank(char32_t ch)
{
    return ch == U' ' || ch == U'\t';
}

bool ShowsNothing(char32_t ch)
{
    return IsBlank(ch) || ch == 0x00A0 || ch == 0x00AD || ch == 0x1680 || ch == 0x180E
        || (ch >= 0x2000 && ch <= 0x200F) || ch == 0x2028 || ch == 0x2029
        || (ch >= 0x202A && ch <= 0x202F) || (ch >= 0x205F && ch <= 0x2064) || ch == 0x3000
        || ch == 0xFEFF;
}

// True for an empty text as well.
bool ShowsNothing(std::u32string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char32_t ch) { return ShowsNothing(ch); });
}

std::optional<std::string> NameOfUnseen(char32_t ch)
{
    struct Named {
        char32_t ch;
        const char *name;
    };
    static constexpr Named Names[] = {
        { 0x0000, "нулевой байт" },
        { 0x0009, "знак табуляции" },
        { 0x000B, "знак вертикальной табуляции" },
        { 0x000C, "знак разрыва страницы" },
        { 0x000D, "знак возврата каретки" },
        { 0x001B, "знак Esc" },
        { 0x00A0, "неразрывный пробел" },
        { 0x00AD, "мягкий перенос" },
        { 0x0301, "знак ударения" },
        { 0x200B, "пробел нулевой ширины" },
        { 0x200C, "невидимый разделитель" },
        { 0x200D, "невидимый соединитель" },
        { 0x200E, "знак направления письма" },
        { 0x200F, "знак направления письма" },
        { 0x2028, "разделитель строк" },
        { 0x2029, "разделитель абзацев" },
        { 0x202F, "узкий неразрывный пробел" },
        { 0x2060, "невидимый соединитель" },
        { 0x3000, "широкий пробел" },
        { 0xFEFF, "невидимый знак BOM" },
    };
    // The table goes first, so that U+0301 and the listed controls get their own names before the
    // general ranges below claim them.
    for (const Named &n : Names) {
        if (n.ch == ch)
            return n.name;
    }
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        // Two digits are enough, since the range ends below U+00A0: a newline gives U+000A.
        return std::string("управляющий знак U+00") + Hex[ch >> 4] + Hex[ch & 0xF];
    }
    if (ch >= 0x0300 && ch < 0x0370)
        return std::string("надстрочный знак");
    if (ShowsNothing(ch) && ch != U' ')
        return std::string("особый пробел");
    return std::nullopt;
}

// The result is a view into the caller's text and lives no longer than it. A no-break space at
// either end stays.
std::u32string_view Trimmed(std::u32string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// ё (U+0451) lies beyond я (U+044F) and gives false; CellForm turns it into е, which passes.
bool IsLowerLetter(char32_t ch)
{
    return ch >= U'а' && ch <= U'я';
}

bool IsCapitalLetter(char32_t ch)
{
    return (ch >= U'А' && ch <= U'Я') || ch == U'Ё';
}

bool IsLatinLetter(char32_t ch)
{
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

std::optional<char32_t> CyrillicTwin(char32_t ch)
{
    // The two strings are matched by index and must keep equal length and order: H stands at 11 in
    // the first, Н at 11 in the second.
    static constexpr std::u32string_view Latin = U"aceopxyABCEHKMOPTX";
    static constexpr std::u32string_view Cyrillic = U"асеорхуАВСЕНКМОРТХ";
    const std::size_t at = Latin.find(ch);
    if (at == std::u32string_view::npos)
        return std::nullopt;
    return Cyrillic[at];
}

char32_t CellForm(char32_t ch)
{
    // Ё and ё lie outside the А to Я and а to я ranges, so the shift below would miss them.
    if (ch == U'Ё' || ch == U'ё')
        return U'е';
    if (ch >= U'А' && ch <= U'Я')
        return ch + (U'а' - U'А');
    return ch;
}

std::string Shown(std::u32string_view text)
{
    constexpr int MostNames = 3;
    std::string out;
    int names = 0;
    std::size_t shown = 0;
    // The limit counts characters of the source, so bracketed names can make the result longer
    // than QuotedLength.
    for (; shown < text.size() && shown < QuotedLength; ++shown) {
        const char32_t ch = text[shown];
        const auto name = NameOfUnseen(ch);
        // Stops at the fourth unseen character, while visible ones after the third name are still
        // shown. Four tabs give three names and an ellipsis.
        if (name && names == MostNames)
            break;
        if (name) {
            out += "[" + *name + "]";
            ++names;
        } else {
            out += Utf8(std::u32string(1, ch));
        }
    }
    // Either way of stopping early leaves shown short of the end; a text of exactly 40 visible
    // characters gets no ellipsis.
    return shown < text.size() ? out + "…" : out;
}

std::string Quoted(std::u32string_view text)
{
    return "«" + Shown(text) + "»";
}

} // namespace puzzletext
