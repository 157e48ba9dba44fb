// texts.h: the messages that the board's logic puts into the message dialog.
#pragma once

#include "cp1251.h"

namespace texts {

inline constexpr cp1251::Text DoneCaption = u8"Готово!";
inline constexpr cp1251::Text Praise = u8"Отлично!";
inline constexpr cp1251::Text PraiseAfterHint = u8"С подсказкой и я бы сумел!";
inline constexpr cp1251::Text HintCaption = u8"Подсказка";

} // namespace texts
