// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form2description.h: the message dialog as data.
#pragma once

#include "description.h"

extern const TFormDescription Form2Description;
