// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xwaylandlook.cpp: the scaled look on Xwayland: the designed screen scaled up to fill the
// output, in a black window that covers it.
#include "xwaylandlook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A window that covers the output in black, with the main form standing in it where the
// screen of the main form's size shows. Closing it closes the main form.
class OutputWindow : public QWidget {
public:
    OutputWindow(Qt::WindowFlags extraFlags, std::function<void()> closeMainForm)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | extraFlags)
        , m_closeMainForm(std::move(closeMainForm))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        m_closeMainForm();
    }

private:
    std::function<void()> m_closeMainForm;
};

} // namespace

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

std::unique_ptr<QWidget> MakeOutputWindow(Qt::WindowFlags extraFlags, const QString &title,
                                          std::function<void()> closeMainForm)
{
    auto output = std::make_unique<OutputWindow>(extraFlags, std::move(closeMainForm));
    output->setWindowTitle(title);
    const TDisplaySize area = ScreenOutput();
    output->setGeometry(area.Left, area.Top, area.Width, area.Height);
    return output;
}
