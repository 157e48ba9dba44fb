// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sessionbus.h: the session bus named where none can be found, so that the search for it
// fails at once.
#pragma once

// Before the reading ahead starts (it reads the environment): where the session names no bus
// and none can be found or launched, names one that no transport takes, so that Qt's
// screen-reader bridge fails at once instead of trying to launch one.
void NameNoBusWhereNoneCanBeFound();
