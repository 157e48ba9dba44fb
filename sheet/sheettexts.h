// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sheettexts.h: the words that the printed sheet adds to the crossword's own texts.
#pragma once

#include "cp1251.h"

namespace sheettexts {

// The line at the top of the pupils' sheet, each followed by a line to write on.
inline constexpr cp1251::Text PupilName = u8"Фамилия, имя";
inline constexpr cp1251::Text PupilClass = u8"Класс";
// The teacher's key: its heading, and the line under the grid that names the key word.
inline constexpr cp1251::Text KeyHeading = u8"Ответы";
inline constexpr cp1251::Text KeyWord = u8"Ключевое слово:";

} // namespace sheettexts
