// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// coverwindow.cpp: a black window that covers the screen, for the main form to stand in where
// a window of its own cannot stand where it must.
#include "coverwindow.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

class CoverWindow : public QWidget {
public:
    CoverWindow(Qt::WindowFlags extraFlags, std::function<void()> closeMainForm)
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

std::unique_ptr<QWidget> MakeCoverWindow(Qt::WindowFlags extraFlags, const QString &title,
                                         TDisplaySize area, std::function<void()> closeMainForm)
{
    auto cover = std::make_unique<CoverWindow>(extraFlags, std::move(closeMainForm));
    cover->setWindowTitle(title);
    cover->setGeometry(area.Left, area.Top, area.Width, area.Height);
    return cover;
}
