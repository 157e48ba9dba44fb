// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startuperror.h: the errors that stop the program before it can show its windows.
#pragma once

#include <stdexcept>

// The program cannot start, for the reason its message gives in one line; main prints that
// line and ends with exit code 1. Whatever was made before it is undone on the way out, so
// the display is restored.
class TStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
