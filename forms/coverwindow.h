// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// coverwindow.h: a black window that covers the screen, for the main form to stand in where
// a window of its own cannot stand where it must.
#pragma once

#include "display.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// A window over area (the output on Xwayland, the screen where the desktop's panels would
// keep the board out of their strips), painted black, with title; closing it calls
// closeMainForm. Shown full screen, it stands over every panel.
std::unique_ptr<QWidget> MakeCoverWindow(Qt::WindowFlags extraFlags, const QString &title,
                                         TDisplaySize area, std::function<void()> closeMainForm);
