// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// formaccessible.h: a form as a screen reader sees it: its windowed controls, and the drawn
// controls that have something to read.
#pragma once

// Makes every form answer the accessibility layer with its drawn controls as children.
// Called once, before the first form is shown; later calls do nothing.
void InstallFormAccessibility();
