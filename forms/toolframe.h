// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// toolframe.h: the frame that a tool window gets where it stands inside another window of the
// program instead of on the desktop: a thin border and a small caption bar with the caption
// and a close box, drawn by the program, which a drag on the caption bar moves.
#pragma once

#include "description.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class TToolFrame : public QWidget {
public:
    static constexpr int Border = 1;
    static constexpr int CaptionHeight = 18;

    // Puts form in a new frame inside host, both hidden. The frame shows and hides with the
    // form, over everything else in host; while it is up, host's other widgets take no
    // clicks. The caption is the form's window title, written in captionFont.
    TToolFrame(QWidget *host, QWidget *form, const TFontDescription &captionFont);

    // The frame's width on each side of the form's client area.
    static QMargins Margins();
    // The form whose frame holds widget, or none.
    static QWidget *FramedForm(QWidget *widget);

    // Where the frame may stand, in host's pixels; it is kept inside.
    void SetBounds(const QRect &bounds) { m_bounds = bounds; }
    // Puts the frame's top-left corner at left, top of host, kept inside the bounds.
    void MoveTo(int left, int top);

    QRect CloseBox() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FitForm();

    // Covers host while the frame is up and takes the clicks meant for what lies under it.
    QWidget *m_cover;
    QPointer<QWidget> m_form;
    QFont m_captionFont;
    QRect m_bounds;
    // Where in the frame the caption bar was grabbed, while it is dragged.
    std::optional<QPoint> m_grab;
    bool m_closePressed = false;
};
