// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// controls.h: the controls that the windows are made of: shapes, pictures and labels drawn
// on the form's surface, and edit boxes and buttons with windows of their own.
#pragma once

#include "colors.h"
#include "description.h"

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QPainter;
class TForm;

// Anything that can be named in a description and passed to a handler as its Sender.
class TComponent {
public:
    virtual ~TComponent() = default;

    std::string Name;
    std::int32_t Tag = 0;
};

using TNotifyEvent = std::function<void(TComponent *Sender)>;
// Key is one byte of code page 1251; a handler that sets it to 0 cancels the character.
using TKeyPressEvent = std::function<void(TComponent *Sender, char &Key)>;
using TKeyEvent
    = std::function<void(TComponent *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)>;

QColor ToQColor(TColor color);

// The character that a key press types, as the form library hands it to key-press
// handlers: Backspace 8, Enter 13, Esc 27, Ctrl with a letter 1 to 26, a printable
// character as its code-page byte ('?' when the code page lacks it). Keys that type
// nothing (arrows, Delete, Tab, modifiers, function keys) give nothing.
std::optional<std::uint8_t> TypedChar(const QKeyEvent *event);

// A control without a window of its own: the form paints it in description order.
class TGraphicControl : public TComponent {
public:
    explicit TGraphicControl(TForm *parent);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Visible() const { return m_visible; }
    bool Enabled() const { return m_enabled; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetBounds(int left, int top, int width, int height);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    QRect BoundsRect() const;

    // alClient: the control fills its form's client area, whatever the form's size.
    TAlign Align = alNone;

    // Paints the control with the form's painter, clipped to what it shows of the region being
    // painted, inside its bounds; the form saves the painter's state before and restores it
    // after.
    virtual void Paint(QPainter &painter) = 0;

    // A screen reader's view of the control: whether it has a place in its form's
    // accessibility tree, and what it reads there while shown (code page 1251).
    virtual bool IsAccessible() const { return false; }
    virtual std::string AccessibleName() const { return {}; }
    TForm *Form() const { return m_parent; }

protected:
    void Invalidate();

    TForm *m_parent;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
};

// A white rectangle with a 1-pixel black outline; with alClient it fills the form.
class TShape : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    void Paint(QPainter &painter) override;
};

// A picture at its natural size; a transparent one leaves its transparent colour out.
class TImage : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    bool AutoSize = false;
    bool Transparent = false;
    // What a screen reader reads for the picture; a picture without it stays out of the tree.
    std::string AltText;
    // The picture reports a change of state (a row solved): each time it is shown, a screen
    // reader says its AltText at once, wherever the focus is; nothing when it is hidden.
    bool Announced = false;
    void SetPicture(const QImage &picture);
    // An opaque JPEG picture with its file: once its pixels are on the window, the window's
    // own copy is what shows, and they are let go. A later paint decodes the rows it needs.
    void SetPicture(const QImage &picture, const QByteArray &jpeg);
    // The decoded picture, decoded again where it was let go.
    QImage Picture() const;
    void Paint(QPainter &painter) override;
    bool IsAccessible() const override { return !AltText.empty(); }
    std::string AccessibleName() const override { return AltText; }

private:
    // One place of the let-go picture: from the kept pieces, or decoded and kept.
    void PaintPiece(QPainter &painter, const QRect &wanted);

    QImage m_picture;
    QByteArray m_jpeg;
    QSize m_pictureSize;
    // The places decoded for repaints since the picture was let go, kept for the next repaint
    // of the same place (a mark that comes and goes), the oldest dropped first.
    std::vector<std::pair<QRect, QImage>> m_pieces;
};

class TLabel : public TGraphicControl {
public:
    TLabel(TForm *parent, const TFontDescription &font);

    bool AutoSize = true;
    bool Transparent = false;
    bool WordWrap = false;
    TAlignment Alignment = taLeftJustify;
    // A label is read as text, its caption, unless this is turned off.
    bool ReadAsText = true;

    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &caption);
    const QFont &Font() const { return m_font; }
    QColor FontColor() const { return m_fontColor; }
    void AdjustBounds();
    void Paint(QPainter &painter) override;
    bool IsAccessible() const override { return ReadAsText; }
    std::string AccessibleName() const override { return m_caption; }
    // How the text is drawn in the box: alignment and wrapping.
    int TextFlags() const;

private:
    std::string m_caption; // code page 1251
    QString m_text; // the caption decoded
    QFont m_font;
    QFont m_shownFont; // m_font as it shows m_text
    QColor m_fontColor;
};

// Shared by the controls with a window: a typed character goes to the form's key
// preview first, then to the control's own handler; the returned key is what remains.
char DispatchKeyPress(TForm *form, TComponent *control, const TKeyPressEvent &handler, char key);

// A single-line edit box with a flat 1-pixel border. Its height follows its font: the
// text height plus 6, as a flat edit box takes it.
class TEdit : public QLineEdit, public TComponent {
public:
    explicit TEdit(TForm *parent);

    TNotifyEvent OnClick;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    void SetFontDescription(const TFontDescription &font);
    void SetBounds(int left, int top, int width, int height);
    // Emptied with no undo step: QLineEdit's clear() keeps every removed text in the undo
    // history, which a cell emptied at every key would grow for as long as the run lasts. An
    // empty box is left alone: a screen reader hears of every change made to a box, and one
    // that falls behind drops events (Orca: once 50 wait), a solved row's announcement among
    // them.
    void Clear()
    {
        if (!text().isEmpty())
            setText(QString());
    }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    const std::string &Text() const { return m_text; } // code page 1251
    // The name a screen reader reads for the box, before its text (code page 1251).
    void SetAccessibleName(const std::string &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A typed character through the form's preview and OnKeyPress, then into this box.
    void TypeChar(std::uint8_t typed);

    TForm *m_form;
    TColor m_color = clWindow;
    bool m_pressed = false;
    // The text in the code page, kept with every change: the board's check reads every
    // cell after each key, and QLineEdit hands out an empty text as a new string each time.
    std::string m_text;
};

// A push button. Enter clicks it when the key goes down, the blank when it comes up.
class TButton : public QPushButton, public TComponent {
public:
    explicit TButton(TForm *parent);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TForm *m_form;
};
