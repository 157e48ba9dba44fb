// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// formaccessible.cpp: the accessible interfaces of a form and of its drawn controls.
//
// Labels and pictures are painted by their form and have no widget, so Qt's accessibility
// layer does not see them. The form's interface lists them after its windowed controls,
// each through an interface of its own that reads the control's state whenever it is asked.
#include "formaccessible.h"

#include "accessiblenotice.h"
#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

QString Decoded(const std::string &bytes)
{
    return QString::fromStdU16String(cp1251::Decode(bytes));
}

// The drawn controls of the form that have a place in the tree, in reading order: from the
// top down, and from left to right along a line. None once the form is being destroyed: by
// then the widget is no TForm any more.
std::vector<TGraphicControl *> AccessibleControls(QObject *object)
{
    std::vector<TGraphicControl *> controls;
    if (auto *form = dynamic_cast<TForm *>(object)) {
        for (TGraphicControl *control : form->GraphicControls()) {
            if (control->IsAccessible())
                controls.push_back(control);
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [](const auto *a, const auto *b) {
        return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
    });
    return controls;
}

bool IsDialog(const QWidget *form)
{
    return form->windowType() == Qt::Dialog;
}

class TDrawnControlAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    TDrawnControlAccessible(TForm *form, const TGraphicControl *control)
        : m_form(form)
        , m_control(control)
    {
    }

    bool isValid() const override { return control() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_form ? m_form->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_form ? QAccessible::queryAccessibleInterface(m_form.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // A hidden control reads nothing.
    QString text(QAccessible::Text t) const override
    {
        const TGraphicControl *c = control();
        if (t != QAccessible::Name || !c || !c->Visible())
            return QString();
        // A label reads as it is drawn, its caption as written.
        return Decoded(c->AccessibleName());
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        const TGraphicControl *c = control();
        if (!c)
            return QRect();
        const QRect bounds = c->BoundsRect();
        return QRect(m_form->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    // A screen reader says a notification when it is shown (Orca: its role's name, then
    // its name), where a graphic is read only when someone reviews the window. A dialog's
    // text is its message, which the dialog's description reads out with it: a paragraph,
    // not a loose label, which a screen reader would read out a second time (Orca: after
    // the description, where the label holds three words or more).
    QAccessible::Role role() const override
    {
        if (const auto *image = dynamic_cast<const TImage *>(m_control))
            return image->Announced ? QAccessible::Notification : QAccessible::Graphic;
        return m_form && IsDialog(m_form) ? QAccessible::Paragraph : QAccessible::StaticText;
    }
    bool isText() const
    {
        return role() == QAccessible::StaticText || role() == QAccessible::Paragraph;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const TGraphicControl *c = control();
        s.invisible = !c || !c->Visible() || !m_form->isVisible();
        s.disabled = c && !c->Enabled();
        s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && isText())
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    // A label's text, read as text: no caret and no selection.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return text(QAccessible::Name).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Name).size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return QString();
    }

    const TGraphicControl *drawnControl() const { return m_control; }

private:
    const TGraphicControl *control() const
    {
        return dynamic_cast<TForm *>(m_form.data()) ? m_control : nullptr;
    }

    QPointer<QWidget> m_form;
    const TGraphicControl *m_control;
};

class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm *form)
        : QAccessibleWidget(
            form, IsDialog(form) ? QAccessible::Dialog : QAccessible::Window)
    {
    }

    ~TFormAccessible() override
    {
        for (const auto &[control, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // A dialog is described by its message, the text of its paragraphs: a screen reader reads
    // the description with the dialog's title, where it would read loose labels only when
    // they hold several words (Orca: three), and a message of one word ("Отлично!", a hint's
    // answer) would go unheard.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description || role() != QAccessible::Dialog)
            return QAccessibleWidget::text(t);
        QStringList message;
        for (TGraphicControl *control : AccessibleControls(object())) {
            QAccessibleInterface *child = drawnChild(control);
            const QString text = child->text(QAccessible::Name);
            if (child->role() == QAccessible::Paragraph && !text.isEmpty())
                message << text;
        }
        return message.join(u' ');
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(AccessibleControls(object()).size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int windowed = QAccessibleWidget::childCount();
        if (index < windowed)
            return QAccessibleWidget::child(index);
        const std::vector<TGraphicControl *> drawn = AccessibleControls(object());
        if (index - windowed >= int(drawn.size()))
            return nullptr;
        return drawnChild(drawn[std::size_t(index - windowed)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *drawnChild = dynamic_cast<const TDrawnControlAccessible *>(child);
        if (!drawnChild)
            return QAccessibleWidget::indexOfChild(child);
        const std::vector<TGraphicControl *> drawn = AccessibleControls(object());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == drawnChild->drawnControl())
                return QAccessibleWidget::childCount() + int(i);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (QAccessibleInterface *windowed = QAccessibleWidget::childAt(x, y))
            return windowed;
        // The last one painted is the one on top.
        const std::vector<TGraphicControl *> drawn = AccessibleControls(object());
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            QAccessibleInterface *child = drawnChild(*it);
            if (!child->state().invisible && child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }

    // Made once per control and kept, so that a screen reader sees one object for it.
    QAccessibleInterface *drawnChild(const TGraphicControl *control) const
    {
        auto it = m_ids.find(control);
        if (it == m_ids.end()) {
            auto *child = new TDrawnControlAccessible(static_cast<TForm *>(widget()), control);
            it = m_ids.emplace(control, QAccessible::registerAccessibleInterface(child)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }

private:
    mutable std::map<const TGraphicControl *, QAccessible::Id> m_ids;
};

QAccessibleInterface *FormAccessibleFactory(const QString &, QObject *object)
{
    if (auto *form = dynamic_cast<TForm *>(object))
        return new TFormAccessible(form);
    return nullptr;
}

} // namespace

void InstallFormAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(FormAccessibleFactory);
}

void NotifyAccessibleChange(const TGraphicControl &control, QAccessible::Event change)
{
    // A form not shown yet is not in a screen reader's view, and asking whether one listens
    // would make the connection to the accessibility bus before there is a window to read.
    if (!control.IsAccessible() || !control.Form() || !control.Form()->isVisible()
        || !QAccessible::isActive())
        return;
    auto *form
        = dynamic_cast<TFormAccessible *>(QAccessible::queryAccessibleInterface(control.Form()));
    if (!form)
        return;
    QAccessibleEvent event(form->drawnChild(&control), change);
    QAccessible::updateAccessibility(&event);
}
