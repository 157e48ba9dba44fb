// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// toolframe.cpp: a tool window's frame drawn by the program inside another of its windows.
#include "toolframe.h"

#include "fonts.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor BorderColour(64, 64, 64);
const QColor CaptionLeft(0, 0, 128);
const QColor CaptionRight(16, 132, 208);
const QColor ButtonFace(212, 208, 200);

} // namespace

// The QWidget base is built before m_cover exists, so the frame starts without a parent and moves
// into the cover afterwards. The finished chain is host, cover, frame, form, and each parent
// deletes its children. setParent also hides what it moves and turns the form from a window into a
// plain child.
TToolFrame::TToolFrame(QWidget *host, QWidget *form, const TFontDescription &captionFont)
    : QWidget(nullptr)
    , m_cover(new QWidget(host))
    , m_form(form)
{
    TFontDescription bold = captionFont;
    bold.Bold = true;
    m_captionFont = MakeFont(bold);
    m_cover->hide();
    setParent(m_cover);
    setObjectName(QStringLiteral("toolFrame"));
    // Qt clears no background before a paint, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    form->setParent(this);
    form->installEventFilter(this);
    FitForm();
}

QMargins TToolFrame::Margins()
{
    return { Border, Border + CaptionHeight, Border, Border };
}

QWidget *TToolFrame::FramedForm(QWidget *widget)
{
    // Climbs until a parent is a frame. A widget that the frame holds beside its form gives none,
    // as does one outside any frame.
    for (; widget; widget = widget->parentWidget()) {
        if (auto *frame = dynamic_cast<TToolFrame *>(widget->parentWidget()))
            return frame->m_form == widget ? widget : nullptr;
    }
    return nullptr;
}

void TToolFrame::FitForm()
{
    // The QPointer turns null once the form is destroyed.
    if (!m_form)
        return;
    const QMargins margins = Margins();
    m_form->move(margins.left(), margins.top());
    // A form of 300 by 200 gives a frame of 302 by 220: one pixel on each side, and 19 above.
    resize(m_form->width() + margins.left() + margins.right(),
           m_form->height() + margins.top() + margins.bottom());
}

void TToolFrame::MoveTo(int left, int top)
{
    if (!m_bounds.isEmpty()) {
        // QRect::right() is the last pixel inside, hence the + 1: bounds 800 wide from 0 let a
        // frame 202 wide go to 598 at most. The lower limit is applied last, so a frame larger
        // than its bounds keeps its left and top edges inside.
        left = std::max(m_bounds.left(), std::min(left, m_bounds.right() + 1 - width()));
        top = std::max(m_bounds.top(), std::min(top, m_bounds.bottom() + 1 - height()));
    }
    move(left, top);
}

QRect TToolFrame::CloseBox() const
{
    const int side = CaptionHeight - 4;
    return { width() - Border - 2 - side, Border + 2, side, side };
}

bool TToolFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form)
        return false;
    switch (event->type()) {
    // This event comes from the form's own show() even while the cover is hidden; a plain Show
    // would wait for visible parents.
    case QEvent::ShowToParent:
        FitForm();
        m_cover->setGeometry(m_cover->parentWidget()->rect());
        m_cover->show();
        m_cover->raise();
        show();
        break;
    case QEvent::HideToParent:
        m_cover->hide();
        // A drag or press cut short by hiding must not go on at the next showing.
        m_grab.reset();
        m_closePressed = false;
        break;
    case QEvent::Resize:
        FitForm();
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    default:
        break;
    }
    return false;
}

void TToolFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BorderColour);
    const QRect caption(Border, Border, width() - 2 * Border, CaptionHeight);
    QLinearGradient gradient(caption.topLeft(), caption.topRight());
    gradient.setColorAt(0, CaptionLeft);
    gradient.setColorAt(1, CaptionRight);
    painter.fillRect(caption, gradient);

    const QRect box = CloseBox();
    const QString title = m_form ? m_form->windowTitle() : QString();
    painter.setPen(Qt::white);
    painter.setFont(FontShowing(m_captionFont, title));
    // The title's rectangle ends 3 pixels left of the close box.
    painter.drawText(caption.adjusted(3, 0, -(caption.right() - box.left() + 3), 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);

    // The close box: a raised square with a cross, sunken while it is held down.
    painter.fillRect(box, ButtonFace);
    painter.setPen(m_closePressed ? Qt::black : Qt::white);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(m_closePressed ? Qt::white : Qt::black);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    const QRect cross
        = box.adjusted(4, 4, -4, -4).translated(m_closePressed ? 1 : 0, m_closePressed ? 1 : 0);
    QPen pen(Qt::black, 1.5);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect's corners name the last pixels inside, so one is added to reach their outer edges.
    painter.drawLine(QPointF(cross.topLeft()), QPointF(cross.bottomRight()) + QPointF(1, 1));
    painter.drawLine(QPointF(cross.bottomLeft()) + QPointF(0, 1),
                     QPointF(cross.topRight()) + QPointF(1, 0));
}

void TToolFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The close box lies within the caption bar, so it is tested first.
    if (CloseBox().contains(at)) {
        m_closePressed = true;
        update();
    } else if (at.y() < Border + CaptionHeight) {
        m_grab = at;
    }
}

void TToolFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grab) {
        // Grabbed at (50, 8), a frame at (100, 100) with the pointer now at (60, 10) in it goes to
        // (110, 102), which puts the grabbed point under the pointer again.
        const QPoint at = mapToParent(event->position().toPoint()) - *m_grab;
        MoveTo(at.x(), at.y());
    }
}

void TToolFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grab.reset();
    // Only a release over the box closes, so dragging off it calls the press off.
    if (m_closePressed) {
        m_closePressed = false;
        update();
        // Like the close box of a window manager's frame: a close request to the form.
        if (CloseBox().contains(event->position().toPoint()) && m_form)
            m_form->close();
    }
}
