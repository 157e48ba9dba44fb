// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// texts.h: the messages that the board's logic puts into the message dialog, and the words
// of the names that a screen reader reads for the board.
#pragma once

#include "cp1251.h"

namespace texts {

inline constexpr cp1251::Text DoneCaption = u8"Готово!";
inline constexpr cp1251::Text Praise = u8"Отлично!";
inline constexpr cp1251::Text PraiseAfterHint = u8"С подсказкой и я бы сумел!";
inline constexpr cp1251::Text HintCaption = u8"Подсказка";

// "3 по горизонтали, 8 букв: ...", "буква 2", "строка 3 решена".
inline constexpr cp1251::Text SpokenAcross = u8"по горизонтали";
inline constexpr cp1251::Text SpokenLetter = u8"буква"; // 1, 21, 31, ... letters; a cell's place
inline constexpr cp1251::Text SpokenLettersFew = u8"буквы"; // 2 to 4, 22 to 24, ...
inline constexpr cp1251::Text SpokenLettersMany = u8"букв"; // 0, 5 to 20, 25 to 30, ...
inline constexpr cp1251::Text SpokenRow = u8"строка";
inline constexpr cp1251::Text SpokenSolved = u8"решена";

} // namespace texts
