// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xwaylandlook.cpp: the scaled look on Xwayland: the designed screen scaled up to fill the
// output, in a black window that covers it.
#include "xwaylandlook.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>

double OutputScale(const std::optional<TDisplaySize> &output, TDisplaySize designed)
{
    if (designed.Width <= 0 || designed.Height <= 0)
        return 0;
    const char *refusal = "the window keeps the screen's size";
    if (!output || output->Width <= 0 || output->Height <= 0) {
        std::fprintf(stderr, "crossword: Xwayland tells no size of its primary output; %s\n",
                     refusal);
        return 0;
    }
    const double factor = std::min(double(output->Width) / designed.Width,
                                   double(output->Height) / designed.Height);
    if (factor < 1) {
        std::fprintf(stderr,
                     "crossword: the Xwayland output of %d x %d is smaller than %d x %d; %s\n",
                     output->Width, output->Height, designed.Width, designed.Height, refusal);
        return 0;
    }
    return factor;
}

void ScaleWindowsBy(double factor)
{
    // Qt draws every window scaled by this factor: text and lines at the output's own
    // resolution, pictures scaled smoothly, input mapped back to the windows' pixels.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void ShowDesignedScreenOnOutput(double factor, TDisplaySize output, TDisplaySize designed)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    // The output in the windows' pixels, and the designed screen centred on it.
    const QRect area = primary->geometry();
    const auto margin = [&](int outputPixels, int designedPixels) {
        return int(std::lround((outputPixels / factor - designedPixels) / 2));
    };
    ShowScreenOnOutput({ area.width(), area.height(), area.left(), area.top() },
                       { designed.Width, designed.Height,
                         area.left() + margin(output.Width, designed.Width),
                         area.top() + margin(output.Height, designed.Height) });
}
