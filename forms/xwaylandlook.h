// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xwaylandlook.h: the scaled look on Xwayland: the designed screen scaled up to fill the
// output, in a black window that covers it.
#pragma once

#include "display.h"

#include <optional>

// Where no program may switch the display (Xwayland), the program shows the screen its
// windows are designed for (designed) itself, scaled up as far as it fits the output.

// The factor by which designed scales up to the largest size that fits output whole; 0, with
// the reason said on standard error, where that look cannot be had.
double OutputScale(const std::optional<TDisplaySize> &output, TDisplaySize designed);

// Before Qt starts: every window is drawn scaled by factor.
void ScaleWindowsBy(double factor);

// Once Qt runs: a switch to designed's size brings up that screen, centred on output (in the
// server's pixels), instead of asking the server.
void ShowDesignedScreenOnOutput(double factor, TDisplaySize output, TDisplaySize designed);
