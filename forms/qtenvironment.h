// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// qtenvironment.h: the environment variables that the program sets for Qt alone, and their
// return to what the session had once Qt has read them, so that nothing the program starts
// (a bus that libdbus launches, which outlives it) inherits them.
#pragma once

// Before the reading ahead starts (it reads the environment): name is set to value, or
// removed where value is null, for Qt to read; what the session had is kept.
void SetForQt(const char *name, const char *value);

// Once Qt has read them: every variable that SetForQt changed is as the session had it
// again. beforeAnAddition runs first where a variable has to be added back (another thread
// may then still read the environment, and an addition may move every entry).
void GiveBackTheEnvironment(void (*beforeAnAddition)(void *), void *context);
