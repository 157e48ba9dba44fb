// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form1description.h: the main window as data: its properties and its 38 controls in order.
#pragma once

#include "description.h"

extern const TFormDescription Form1Description;

// The letter cells' font, which the board set-up gives every cell it makes: 14 points at 96
// pixels per inch.
inline constexpr TFontDescription CellFont
    = { "Arial", 19, true, false, clWindowText, DEFAULT_CHARSET };
