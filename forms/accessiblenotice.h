// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// accessiblenotice.h: how a drawn control tells a screen reader that it changed; the form's
// accessible interface (formaccessible.cpp) carries the notice, the controls know only this.
#pragma once

#include <QAccessible>

class TGraphicControl;

// Tells a screen reader, if one listens, that a drawn control was shown, hidden or renamed.
void NotifyAccessibleChange(const TGraphicControl &control, QAccessible::Event change);
