// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// controls.cpp: painting and input of the form library's controls.
#include "controls.h"

#include "accessiblenotice.h"
#include "fonts.h"
#include "form.h"
#include "picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

QColor ToQColor(TColor color)
{
    if (!IsSystemColor(color))
        return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Text);
    default:
        return palette.color(QPalette::Window);
    }
}

namespace {

// A character that the code page lacks stands as a question mark, as the platform's
// conversion to the code page gives it.
std::uint8_t CodePageByte(char16_t ch)
{
    return cp1251::FromUnicode(ch).value_or(std::uint8_t('?'));
}

// A flat edit box is as high as its font's text plus 6 pixels, whatever was asked.
int FlatEditHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 6;
}

} // namespace

std::optional<std::uint8_t> TypedChar(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // Alt and the Windows key make shortcuts, not characters.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Backspace:
        return std::uint8_t(mods & Qt::ControlModifier ? 127 : 8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return std::uint8_t(13);
    case Qt::Key_Escape:
        return std::uint8_t(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    const QString text = event->text();
    if (mods & Qt::ControlModifier) {
        // Ctrl with a letter types a control character, whatever the keyboard layout.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return std::uint8_t(key - Qt::Key_A + 1);
        if (key == Qt::Key_Space)
            return std::uint8_t(' ');
        if (!text.isEmpty() && text[0].unicode() < 0x20)
            return std::uint8_t(text[0].unicode());
        if (!text.isEmpty() && text[0].isLetter())
            return std::uint8_t(0x1A);
        return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    const char16_t ch = text[0].unicode();
    if (ch < 0x20 || ch == 0x7F)
        return std::nullopt;
    return CodePageByte(ch);
}

TGraphicControl::TGraphicControl(TForm *parent)
    : m_parent(parent)
{
}

QRect TGraphicControl::BoundsRect() const
{
    return QRect(m_left, m_top, m_width, m_height);
}

void TGraphicControl::Invalidate()
{
    if (m_parent && m_visible)
        m_parent->update(BoundsRect());
}

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    Invalidate();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    if (m_parent)
        m_parent->update(BoundsRect());
    m_visible = visible;
    // A hidden control reads nothing, so its name changes with it.
    NotifyAccessibleChange(*this, visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    NotifyAccessibleChange(*this, QAccessible::NameChanged);
}

void TGraphicControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Invalidate();
}

namespace {

// A black outline on the outermost pixels of r, as four filled lines: the pen's outline of a
// rectangle costs the painter several times as much, and where the windows are scaled up the
// lines stand each on its own pixel, equally thick on all four sides.
void DrawOutline(QPainter &painter, const QRect &r)
{
    const QColor black(0, 0, 0);
    painter.fillRect(r.left(), r.top(), r.width(), 1, black);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, black);
    painter.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, black);
    painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, black);
}

} // namespace

void TShape::Paint(QPainter &painter)
{
    const QRect r = BoundsRect();
    painter.fillRect(r, Qt::white);
    DrawOutline(painter, r);
}

void TImage::SetPicture(const QImage &picture)
{
    SetPicture(picture, QByteArray());
}

void TImage::SetPicture(const QImage &picture, const QByteArray &jpeg)
{
    m_picture = picture;
    m_pieces.clear();
    m_jpeg = Transparent ? QByteArray() : jpeg;
    m_pictureSize = picture.size();
    if (AutoSize && !picture.isNull())
        SetBounds(m_left, m_top, picture.width(), picture.height());
    Invalidate();
}

QImage TImage::Picture() const
{
    if (m_picture.isNull() && !m_jpeg.isEmpty())
        return DecodeJpeg(m_jpeg);
    return m_picture;
}

void TImage::Paint(QPainter &painter)
{
    if (Transparent) {
        if (!m_picture.isNull())
            painter.drawImage(m_left, m_top, m_picture);
        return;
    }
    const QRect picture(QPoint(m_left, m_top), m_pictureSize);
    const QRegion clip = painter.hasClipping() ? painter.clipRegion() & picture : QRegion(picture);
    if (clip.isEmpty())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!m_picture.isNull()) {
        // Drawn once for each rectangle of the region, clipped to it: through the whole region
        // (the board's cells cut out of it) the painter blends span by span, where under a
        // rectangle it copies rows; the first paint of the picture takes half the time.
        const QImage opaque = m_picture.convertToFormat(QImage::Format_RGB32);
        for (const QRect &place : clip) {
            painter.setClipRect(place);
            painter.drawImage(m_left, m_top, opaque);
        }
        if (!m_jpeg.isEmpty() && clip.boundingRect() == picture)
            m_picture = QImage();
    } else if (clip.rectCount() <= 4) {
        // Places that were repainted together (two marks far apart, shown by one key) are
        // taken one by one: their bounding rectangle would decode the rows between them too,
        // and would never be found among the kept pieces.
        for (const QRect &wanted : clip)
            PaintPiece(painter, wanted);
    } else {
        PaintPiece(painter, clip.boundingRect());
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TImage::PaintPiece(QPainter &painter, const QRect &wanted)
{
    const auto kept = std::find_if(m_pieces.begin(), m_pieces.end(),
                                   [&](const auto &piece) { return piece.first.contains(wanted); });
    if (kept != m_pieces.end()) {
        painter.drawImage(wanted.topLeft(), kept->second,
                          wanted.translated(-kept->first.topLeft()));
        return;
    }
    QImage piece = DecodeJpegPiece(m_jpeg, wanted.translated(-m_left, -m_top));
    painter.drawImage(wanted.topLeft(), piece);
    // At most 256 KiB of pieces: the marks' places, a few kilobytes each.
    constexpr qsizetype MaxBytes = 256 * 1024;
    qsizetype bytes = piece.sizeInBytes();
    for (const auto &p : m_pieces)
        bytes += p.second.sizeInBytes();
    while (!m_pieces.empty() && bytes > MaxBytes) {
        bytes -= m_pieces.front().second.sizeInBytes();
        m_pieces.erase(m_pieces.begin());
    }
    if (bytes <= MaxBytes)
        m_pieces.emplace_back(wanted, std::move(piece));
}

TLabel::TLabel(TForm *parent, const TFontDescription &font)
    : TGraphicControl(parent)
    , m_font(MakeFont(font))
    , m_shownFont(m_font)
    , m_fontColor(ToQColor(font.Color))
{
}

int TLabel::TextFlags() const
{
    // The caption is drawn as written: an ampersand is an ampersand. A label here points at no
    // control that a shortcut could take the focus to, and the puzzle's texts are a teacher's.
    int flags = Qt::AlignTop;
    flags |= Alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    flags |= WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

void TLabel::SetCaption(const std::string &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_text = QString::fromStdU16String(cp1251::Decode(m_caption));
    m_shownFont = FontShowing(m_font, m_text);
    AdjustBounds();
    Invalidate();
    NotifyAccessibleChange(*this, QAccessible::NameChanged);
}

void TLabel::AdjustBounds()
{
    if (!AutoSize)
        return;
    // An auto-sized label takes the size of its text as one line; its left and top stay.
    const QFontMetrics metrics(m_shownFont);
    const QRect r
        = metrics.boundingRect(QRect(0, 0, 0, 0), TextFlags() & ~Qt::TextWordWrap, m_text);
    SetBounds(m_left, m_top, r.width(), m_text.isEmpty() ? metrics.height() : r.height());
}

void TLabel::Paint(QPainter &painter)
{
    const QString &text = m_text;
    if (text.isEmpty())
        return;
    const QRect r = BoundsRect();
    if (!Transparent && m_parent)
        painter.fillRect(r, ToQColor(m_parent->Color()));
    painter.setFont(m_shownFont);
    if (!m_enabled) {
        // Engraved: the highlight one pixel down and right, the shadow in place.
        const QPalette palette = QApplication::palette();
        painter.setPen(palette.color(QPalette::Light));
        painter.drawText(r.translated(1, 1), TextFlags(), text);
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawText(r, TextFlags(), text);
        return;
    }
    painter.setPen(m_fontColor);
    painter.drawText(r, TextFlags(), text);
}

char DispatchKeyPress(TForm *form, TComponent *control, const TKeyPressEvent &handler, char key)
{
    if (form)
        form->PreviewKeyPress(key);
    if (key != 0 && handler)
        handler(control, key);
    return key;
}

TEdit::TEdit(TForm *parent)
    : QLineEdit(parent)
    , m_form(parent)
{
    setFrame(false);
    setTextMargins(1, 1, 1, 1);
    // The box paints every one of its pixels (its background, then its border), so the form
    // behind it is not painted first each time it changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the box the focus as the button comes up (mouseReleaseEvent), not as it
    // goes down: a screen reader looks at the press first, and a box that has the focus by
    // then counts for it as one the pointer landed in, read by its text ("blank") instead of
    // by its name.
    setFocusPolicy(Qt::TabFocus);
    // The box says where its caret stands once, as it is made: QLineEdit tells a screen reader
    // the first time it does, which would be as the box loses the focus to the next cell, one
    // event more for every key on the first pass over the board (see Clear).
    setCursorPosition(0);
    SetColor(clWindow);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_text.clear();
        m_text.reserve(std::size_t(text.size()));
        for (QChar ch : text)
            m_text.push_back(char(CodePageByte(ch.unicode())));
        // Any text can be pasted in: a character that the face lacks is shown from a fallback.
        const QFont shown = FontShowing(font(), text);
        if (shown.styleStrategy() != font().styleStrategy())
            setFont(shown);
    });
}

void TEdit::SetColor(TColor color)
{
    // The colour it already has: no new palette, which would repaint the box.
    if (color == m_color && palette().color(QPalette::Base) == ToQColor(color))
        return;
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(color));
    setPalette(p);
}

void TEdit::SetFontDescription(const TFontDescription &font)
{
    setFont(FontShowing(MakeFont(font), text()));
    resize(width(), FlatEditHeight(this->font()));
}

void TEdit::SetBounds(int left, int top, int width, int height)
{
    Q_UNUSED(height);
    setGeometry(left, top, width, FlatEditHeight(font()));
}

void TEdit::SetAccessibleName(const std::string &name)
{
    setAccessibleName(QString::fromStdU16String(cp1251::Decode(name)));
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const auto typed = TypedChar(event);
    if (typed) {
        event->accept();
        TypeChar(*typed);
        return;
    }
    // Alt with a printable key is a menu shortcut, not a character: it types nothing.
    const QString text = event->text();
    if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty()
        && text[0].isPrint()) {
        event->ignore();
        return;
    }
    // Keys that type nothing keep the edit box's ordinary editing.
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Characters composed by an input method (dead keys, compose sequences) are typed
    // characters like any other: each goes through the same handlers, one at a time.
    const QString committed = event->commitString();
    event->accept();
    for (QChar ch : committed) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
            TypeChar(CodePageByte(ch.unicode()));
    }
}

void TEdit::TypeChar(std::uint8_t typed)
{
    const char key = DispatchKeyPress(m_form, this, OnKeyPress, char(typed));
    // What is left of the character is entered into this edit box, even when a handler
    // has moved the focus elsewhere meanwhile.
    const auto byte = std::uint8_t(key);
    if (byte == 8)
        backspace();
    else if (byte >= 0x20 && byte != 0x7F)
        insert(QString(QChar(cp1251::ToUnicode(byte))));
}

void TEdit::keyReleaseEvent(QKeyEvent *event)
{
    // A key held down repeats its press only; it is released once.
    if (!event->isAutoRepeat() && OnKeyUp) {
        std::uint16_t key = std::uint16_t(event->key());
        OnKeyUp(this, key, event->modifiers());
    }
    QLineEdit::keyReleaseEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes nothing: an edit box takes text only from its own menu.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    else
        // The context menu comes up with the press, for the box that has the focus.
        setFocus(Qt::MouseFocusReason);
    QLineEdit::mousePressEvent(event);
}

// Qt hands the press that follows a click within the double-click time over as this event
// alone, never as a press: the focus may have moved on in between (a typed letter moves it),
// and the press still counts as one. The box's own double click selects the letter.
void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLineEdit::mouseDoubleClickEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    // A press that began here gives the focus, wherever the button comes up.
    if (m_pressed && event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QLineEdit::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && OnClick)
        OnClick(this);
}

void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    DrawOutline(painter, rect());
}

TButton::TButton(TForm *parent)
    : QPushButton(parent)
    , m_form(parent)
{
    setAutoDefault(true);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const auto typed = TypedChar(event);
    if (typed)
        DispatchKeyPress(m_form, this, {}, char(*typed));
    QPushButton::keyPressEvent(event);
    // The character has been through the form's preview: it goes no further up.
    if (typed)
        event->accept();
}
