// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzletext.h: the characters of a teacher's text: strict UTF-8, the composed form, the letters
// a cell takes, the names of characters that cannot be seen, and how a message quotes a text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace puzzletext {

// At most this many characters of the file stand in a message; the rest is an ellipsis.
constexpr std::size_t QuotedLength = 40;

// The text in UTF-8.
std::string Utf8(std::u32string_view text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Nothing for bytes
// that break it; badAt then gives the place, counted in characters from 0.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes, std::size_t &badAt);

// The composed form (NFC) of every character that the code page holds: the letters that a
// keyboard or a copied text may give as a base letter and a combining mark, and the few
// characters that Unicode maps to one of the code page's own. A combining mark that composes
// with nothing stays, and is refused by name.
std::u32string Composed(std::u32string_view text);

// The blank and the tab, the blanks a line is trimmed of.
bool IsBlank(char32_t ch);
// Characters that show nothing, or nothing but a blank: a text of only these looks empty.
bool ShowsNothing(char32_t ch);
bool ShowsNothing(std::u32string_view text);

// The name of a character that cannot be told from its look: a control character, a blank
// other than the plain one, a mark that shows only over another letter. Nothing for one that
// shows as what it is.
std::optional<std::string> NameOfUnseen(char32_t ch);

// Without the blanks at either end.
std::u32string_view Trimmed(std::u32string_view text);

// а to я; А to Я and Ё; a to z and A to Z.
bool IsLowerLetter(char32_t ch);
bool IsCapitalLetter(char32_t ch);
bool IsLatinLetter(char32_t ch);

// The Russian letter that a Latin one looks like, if any.
std::optional<char32_t> CyrillicTwin(char32_t ch);

// Lower case, and е for ё: the letter a cell takes.
char32_t CellForm(char32_t ch);

// The text as a message shows it: at most QuotedLength characters, and every character that
// cannot be seen for what it is by its name in square brackets, the first few of them.
std::string Shown(std::u32string_view text);

// Shown between «».
std::string Quoted(std::u32string_view text);

} // namespace puzzletext
