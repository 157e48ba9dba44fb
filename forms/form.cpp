// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form.cpp: building a form from its description, painting its drawn controls, activation,
// closing and the modal loop.
#include "form.h"

#include "application.h"
#include "display.h"
#include "fonts.h"
#include "picture.h"
#include "screen.h"
#include "toolframe.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <set>

namespace {

// The handler a name in the description resolved to. A name that the form does not answer
// would leave a control or an event doing nothing, so it stops the form instead.
template<typename Handler>
Handler Bound(Handler handler, const TFormDescription &form, const char *owner, const char *event,
              const char *name)
{
    if (!handler)
        throw TDescriptionError(std::string(form.Name) + ": " + owner + "." + event
                                + " names the handler \"" + name
                                + "\", which the form does not have");
    return handler;
}

// Keys held down when a modal form closes. Such a key is the one whose press closed the form
// (Enter on OK): while it stays down, its auto-repeat would go on typing into the window
// underneath, one cell after another. Every repeat of it is dropped until it comes up; its
// release goes through like any other.
class HeldKeys : public QObject {
public:
    HeldKeys()
    {
        // By default X repeats a held key as a release and a press, which Qt tells from a
        // real release only when it finds the press already waiting; on a busy machine it
        // often does not, and the key would come up and go down many times a second. Repeated
        // by presses alone, a key comes up once.
        X11Display::repeatKeysByPressesAlone();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const quint64 id = Identity(key);
        const bool press = event->type() == QEvent::KeyPress;
        // A press of a key that is down already repeats it, whether the platform says so or
        // not (X, asked to, repeats a key by presses alone).
        const bool repeat = key->isAutoRepeat() || (press && m_down.count(id) != 0);
        if (repeat)
            return m_blocked.count(id) != 0;
        if (press) {
            m_down.insert(id);
        } else {
            m_down.erase(id);
            m_blocked.erase(id);
        }
        return false;
    }

    void BlockKeysHeldNow() { m_blocked = m_down; }

private:
    // A key as the keyboard knows it: its scan code, which its release carries too whatever
    // the layout and the modifiers; the key code where the platform gives no scan code.
    static quint64 Identity(const QKeyEvent *key)
    {
        return key->nativeScanCode() ? quint64(key->nativeScanCode()) << 32
                                     : quint64(quint32(key->key()));
    }

    std::set<quint64> m_down;
    std::set<quint64> m_blocked;
};

HeldKeys &TheHeldKeys()
{
    static HeldKeys keys;
    return keys;
}

} // namespace

// Another client may destroy a form's window (a tool that closes windows by force, a broken
// task bar) or unmap it. The form takes either for its closing, but the main form, which an
// unmap does not close: it shows again. Neither is handled before the event at hand is.
class TForm::WindowWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowWatch(TForm *form)
        : m_form(form)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const WId window = m_form->internalWinId();
        if (!window)
            return false;
        // The frame, once the window manager states it after the window is up (kwin does
        // so after the first activation), centres the form anew.
        if (m_form->m_centreWithFrame && X11Display::isFrameExtentsChange(message, window)) {
            QMetaObject::invokeMethod(
                m_form, [form = m_form] { form->CentreWithFrame(); }, Qt::QueuedConnection);
        }
        if (X11Display::destroyedWindow(message) == window) {
            QMetaObject::invokeMethod(
                m_form, [form = m_form] { form->WindowDestroyed(); }, Qt::QueuedConnection);
        } else if (X11Display::unmappedWindow(message, m_form->m_mappedAt) == window) {
            QMetaObject::invokeMethod(
                m_form, [form = m_form] { form->WindowUnmapped(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TForm *m_form;
};

TForm::TForm()
    : QWidget(nullptr)
    , m_windowWatch(std::make_unique<WindowWatch>(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Installed once for the application, however many forms there are.
    QCoreApplication::instance()->installEventFilter(&TheHeldKeys());
}

TForm::~TForm() = default;

void TForm::LoadDescription(const TFormDescription &d)
{
    Name = d.Name;
    m_color = d.Color;
    m_font = d.Font;
    Position = d.Position;
    KeyPreview = d.KeyPreview;

    Qt::WindowFlags flags = Qt::Window;
    m_framed = d.BorderStyle != bsNone;
    if (d.BorderStyle == bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    else if (d.BorderStyle == bsToolWindow)
        // A dialog to the window manager: a utility window is hidden by some (kwin) while
        // another program is active, which would leave the pupil a board that takes no input.
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint;
    if (d.FormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    SetCaption(d.Caption.str());
    // The form's own font is not looked up: none of its controls draws with it, each has a
    // font of its own, which the edit boxes and buttons take as soon as they are made (and
    // edit boxes made under a TEditsMadeIn are made in theirs).
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(d.Left, d.Top, d.ClientWidth, d.ClientHeight);
    // No form has a border the pupil could resize it by. The window manager is told so by
    // equal least and largest sizes, and then maximizes none of them (mutter maximizes a
    // resizable window nearly the screen's size, and keeps a maximized one above no more).
    setFixedSize(d.ClientWidth, d.ClientHeight);
    if (d.Icon)
        setWindowIcon(LoadIcon(QString::fromUtf8(d.Icon)));

    // A picture that one control shows is decoded on a thread of its own while the other
    // controls are built; one that several show is decoded once and shared. A picture that does
    // not decode stops the building, as it would have in place.
    struct Pending {
        TImage *image;
        QString path;
        std::future<QImage> decoded;
    };
    std::vector<Pending> pictures;
    // Windowed controls take the tab order of their TabOrder, then their creation.
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const TControlDescription &c : d.Controls) {
        TComponent *component = nullptr;
        switch (c.Kind) {
        case TControlKind::Shape: {
            auto shape = std::make_unique<TShape>(this);
            shape->SetBounds(c.Left, c.Top, c.Width, c.Height);
            component = shape.get();
            m_graphicControls.push_back(std::move(shape));
            break;
        }
        case TControlKind::Image: {
            auto image = std::make_unique<TImage>(this);
            image->AutoSize = c.AutoSize;
            image->Transparent = c.Transparent;
            image->SetBounds(c.Left, c.Top, c.Width, c.Height);
            if (c.Picture) {
                const QString path = QString::fromUtf8(c.Picture);
                pictures.push_back({ image.get(), path,
                                     ShownByOneControl(d, c.Picture) ? LoadPictureLater(path)
                                                                     : std::future<QImage>() });
            }
            component = image.get();
            m_graphicControls.push_back(std::move(image));
            break;
        }
        case TControlKind::Label: {
            auto label = std::make_unique<TLabel>(this, c.Font);
            label->AutoSize = c.AutoSize;
            label->Transparent = c.Transparent;
            label->WordWrap = c.WordWrap;
            label->Alignment = c.Alignment;
            label->SetBounds(c.Left, c.Top, c.Width, c.Height);
            label->SetCaption(c.Caption.str());
            component = label.get();
            m_graphicControls.push_back(std::move(label));
            break;
        }
        case TControlKind::Button: {
            auto *button = new TButton(this);
            const QString caption = QString::fromStdU16String(cp1251::Decode(c.Caption.view()));
            button->setFont(FontShowing(MakeFont(c.Font), caption));
            button->setText(caption);
            button->setGeometry(c.Left, c.Top, c.Width, c.Height);
            if (c.OnClick)
                button->OnClick = Bound(NotifyHandler(c.OnClick), d, c.Name, "OnClick", c.OnClick);
            tabOrder.emplace_back(c.TabOrder, button);
            component = button;
            break;
        }
        case TControlKind::Manifest:
            // Stands for the visual-style manifest of the platform's build: nothing to show.
            break;
        }
        if (!component)
            continue;
        component->Name = c.Name;
        m_components[c.Name] = component;
        if (auto *graphic = dynamic_cast<TGraphicControl *>(component)) {
            graphic->Align = c.Align;
            graphic->SetEnabled(c.Enabled);
            graphic->SetVisible(c.Visible);
        } else if (auto *widget = dynamic_cast<QWidget *>(component)) {
            widget->setEnabled(c.Enabled);
            widget->setVisible(c.Visible);
        }
    }
    for (Pending &p : pictures) {
        if (!p.decoded.valid())
            p.image->SetPicture(LoadPicture(p.path));
        else if (p.path.endsWith(QLatin1String(".jpg")))
            p.image->SetPicture(p.decoded.get(), PictureData(p.path));
        else
            p.image->SetPicture(p.decoded.get());
    }
    Realign();
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    if (d.OnActivate)
        OnActivate = Bound(NotifyHandler(d.OnActivate), d, d.Name, "OnActivate", d.OnActivate);
    if (d.OnCreate)
        OnCreate = Bound(NotifyHandler(d.OnCreate), d, d.Name, "OnCreate", d.OnCreate);
    if (d.OnDestroy)
        OnDestroy = Bound(NotifyHandler(d.OnDestroy), d, d.Name, "OnDestroy", d.OnDestroy);
    if (d.OnKeyPress)
        OnKeyPress = Bound(KeyPressHandler(d.OnKeyPress), d, d.Name, "OnKeyPress", d.OnKeyPress);
}

TNotifyEvent TForm::NotifyHandler(std::string_view)
{
    return {};
}

TKeyPressEvent TForm::KeyPressHandler(std::string_view)
{
    return {};
}

void TForm::SetWidth(int w)
{
    setFixedWidth(w);
    Realign();
}

void TForm::SetHeight(int h)
{
    setFixedHeight(h);
    Realign();
}

void TForm::SetCaption(const std::string &caption)
{
    m_caption = caption;
    if (!Application || Application->MainForm() != this)
        setWindowTitle(QString::fromStdU16String(cp1251::Decode(caption)));
}

void TForm::SetAccessibleName(const std::string &name)
{
    setAccessibleName(QString::fromStdU16String(cp1251::Decode(name)));
}

std::vector<TGraphicControl *> TForm::GraphicControls() const
{
    std::vector<TGraphicControl *> controls;
    for (const auto &c : m_graphicControls)
        controls.push_back(c.get());
    return controls;
}

TComponent *TForm::FindComponent(const std::string &name) const
{
    const auto it = m_components.find(name);
    return it == m_components.end() ? nullptr : it->second;
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoDestroy()
{
    hide();
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::PlaceOnScreen()
{
    if (Position != poScreenCenter)
        return;
    // The frame is asked of the window manager before the window shows, so that the window
    // shows centred at once; Qt learns it only once the window is up, and some managers
    // (kwin) state it only after the window's first activation.
    if (m_framed && !m_toolFrame && windowHandle())
        X11Display::requestFrameExtents(winId(), 100);
    CentreOnScreen();
    // A window manager tells the frame only once the window is up; the centring is then
    // done again with it, when the form is first activated.
    m_centreWithFrame = m_framed && WindowFrame().isNull();
    // Placed once: later showings keep wherever the window was last.
    Position = poDesigned;
}

void TForm::StandInside(QWidget *host)
{
    if (!m_toolFrame)
        m_toolFrame = new TToolFrame(host, this, m_font);
}

namespace {

// The screen's area in the pixels of a widget inside one of the program's windows.
QRect ScreenIn(const QWidget *widget)
{
    const TDisplaySize screen = Screen ? Screen->Size() : PrimaryScreenSize();
    return QRect(screen.Left, screen.Top, screen.Width, screen.Height)
        .translated(-widget->mapToGlobal(QPoint()));
}

} // namespace

QMargins TForm::WindowFrame() const
{
    // A form without a border has no frame, whatever the window tree looks like. Where the
    // window manager states no frame (_NET_FRAME_EXTENTS), Qt measures it from the windows
    // around the form's, which some managers (kwin) nest so that a side comes out negative:
    // that is no frame either.
    if (!m_framed || !windowHandle())
        return {};
    if (const auto stated = X11Display::frameExtents(winId()))
        return QMargins(stated->left, stated->top, stated->right, stated->bottom);
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

QPoint TForm::CentredOrigin(const QMargins &frame) const
{
    // Centred by the window's outer size, the frame included; never above or left of the
    // screen's corner.
    const int outerWidth = width() + frame.left() + frame.right();
    const int outerHeight = height() + frame.top() + frame.bottom();
    const TDisplaySize screen = Screen ? Screen->Size() : PrimaryScreenSize();
    return { screen.Left + std::max(0, (screen.Width - outerWidth) / 2),
             screen.Top + std::max(0, (screen.Height - outerHeight) / 2) };
}

QRect TForm::ScreenPlace() const
{
    if (m_shownBefore || Position != poScreenCenter)
        return geometry();
    const QMargins frame = WindowFrame();
    return { CentredOrigin(frame) + QPoint(frame.left(), frame.top()), size() };
}

void TForm::CentreOnScreen()
{
    const QMargins frame = m_toolFrame ? TToolFrame::Margins() : WindowFrame();
    const QPoint origin = CentredOrigin(frame);
    const int left = origin.x();
    const int top = origin.y();
    if (m_toolFrame) {
        const QPoint origin = m_toolFrame->parentWidget()->mapToGlobal(QPoint());
        m_toolFrame->MoveTo(left - origin.x(), top - origin.y());
        return;
    }
    // A form standing inside another window (the output that shows the screen) is placed in
    // that window.
    if (parentWidget()) {
        const QPoint origin = parentWidget()->geometry().topLeft();
        move(left - origin.x(), top - origin.y());
        return;
    }
    // The client area goes inside the frame by the same margins the size was measured with.
    // Moving the frame instead (QWidget::move) would subtract the frame that the widget last
    // heard of with a move of its window, which can still be none when the window manager
    // has framed the window since without moving it.
    setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), size()));
}

void TForm::CentreWithFrame()
{
    if (!m_centreWithFrame || WindowFrame().isNull())
        return;
    m_centreWithFrame = false;
    CentreOnScreen();
}

void TForm::Show()
{
    RenewLostWindow();
    if (!m_shownBefore) {
        m_shownBefore = true;
        PlaceOnScreen();
    } else if (m_lastPlace && !m_toolFrame) {
        setGeometry(*m_lastPlace);
    }
    // An unmap that the server made before the window was mapped again is an old one.
    m_mappedAt = X11Display::requestMark();
    show();
}

void TForm::PreviewKeyPress(char &Key)
{
    if (KeyPreview && OnKeyPress)
        OnKeyPress(this, Key);
}

void TForm::WindowDestroyed()
{
    m_windowLost = true;
    Close();
}

void TForm::WindowUnmapped()
{
    // A form that the program has hidden meanwhile, or whose window is on the screen again
    // (a window manager that frames a window already shown unmaps and maps it), is left; so
    // is one that the window manager minimised, which comes back as its state changes.
    if (!isVisible() || X11Display::isMapped(internalWinId()).value_or(false)
        || X11Display::isMinimised(internalWinId()))
        return;
    if (Application && Application->MainForm() == this)
        ShowAgain();
    else
        WindowDestroyed();
}

void TForm::ShowAgain()
{
    if (m_showingAgain)
        return;
    m_showingAgain = true;
    if (windowState() & Qt::WindowMinimized) {
        // The window manager maps it again as its state changes back.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    } else {
        // Unmapped behind the program's back, where the program still holds it shown: the
        // window is mapped again as it is, focus and all.
        X11Display::mapAgain(internalWinId());
    }
    raise();
    activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
    // A window manager that does not let the window show again leaves the pupil nothing to
    // reach the board by: the run then ends, and the display comes back. It has a few
    // seconds to map it, even on a busy machine.
    QTimer::singleShot(ShowAgainMilliseconds, this, [this] {
        m_showingAgain = false;
        if (isVisible() && windowHandle() && !windowHandle()->isExposed())
            Close();
    });
}

void TForm::RenewLostWindow()
{
    // A form that lives on after its window was destroyed gets a new one, hidden, with the
    // form's title, flags and geometry, before it is shown again.
    if (!m_windowLost)
        return;
    m_windowLost = false;
    destroy();
    create();
}

void TForm::Close()
{
    if (m_modalLoop) {
        m_modalResult = mrCancel;
        m_modalLoop->exit(m_modalResult);
    } else if (Application && Application->MainForm() == this) {
        Application->Terminate();
    } else {
        hide();
    }
}

int TForm::ShowModal()
{
    // Once the run is ending, a modal form is not shown: its loop would outlive the end.
    if (Application && Application->Terminated())
        return mrCancel;
    if (m_toolFrame)
        return ShowModalInFrame();
    RenewLostWindow();
    TForm *mainForm = Application ? Application->MainForm() : nullptr;
    TForm *activeBefore = Application ? Application->ActiveForm() : nullptr;
    QPointer<QWidget> focusBefore = QApplication::focusWidget();

    // Application-modal: every other window keeps its look but takes no input.
    setWindowModality(Qt::ApplicationModal);
    // A form is given its native window when it is first shown, in time to be made the main
    // form's transient.
    window()->winId();
    if (mainForm && mainForm != this && windowHandle())
        windowHandle()->setTransientParent(mainForm->window()->windowHandle());
    Show();
    raise();
    activateWindow();
    FocusFirstControl();

    RunModalLoop();

    // The form that was active before is recorded again before anything can hand it the
    // focus back, so its return is no new activation.
    if (Application)
        Application->SetActiveForm(activeBefore);
    // A window manager that takes the hidden window out of its frame leaves it on the root
    // where the frame stood (mutter), and Qt takes that for the window's place: the place is
    // kept from before, for the next showing.
    m_lastPlace = geometry();
    m_centreWithFrame = false;
    hide();
    setWindowModality(Qt::NonModal);
    if (activeBefore) {
        Application->ReturnKeyboard(activeBefore);
        if (focusBefore && activeBefore->isAncestorOf(focusBefore))
            focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    }
    return m_modalResult;
}

int TForm::ShowModalInFrame()
{
    // The frame stands in the same window as the other forms, above them, and takes every
    // click meant for them while it is up; the keys go to the focused control, which stays
    // among the form's own. So no window is disabled, none changes its stay-on-top standing
    // and none is activated: the window that has the keyboard keeps it.
    TForm *activeBefore = Application ? Application->ActiveForm() : nullptr;
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    m_toolFrame->SetBounds(ScreenIn(m_toolFrame->parentWidget()));
    Show();
    FocusFirstControl();

    RunModalLoop();

    if (Application)
        Application->SetActiveForm(activeBefore);
    // The focus goes back before the form hides, which would otherwise hand it on to the
    // next control of the window, a new one.
    if (activeBefore && focusBefore && activeBefore->isAncestorOf(focusBefore))
        focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    hide();
    if (activeBefore)
        Application->ReturnKeyboard(activeBefore);
    return m_modalResult;
}

bool TForm::IsModal() const
{
    return m_modalLoop && m_modalLoop->isRunning();
}

void TForm::RunModalLoop()
{
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = mrNone;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    // A key held down as the form closes repeats into nothing until it is released.
    TheHeldKeys().BlockKeysHeldNow();
}

void TForm::FocusFirstControl()
{
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TForm::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        CentreWithFrame();
    if (e->type() == QEvent::WindowActivate && Application) {
        if (Application->ActiveForm() != this) {
            Application->SetActiveForm(this);
            if (OnActivate)
                OnActivate(this);
        }
    }
    return QWidget::event(e);
}

void TForm::paintEvent(QPaintEvent *e)
{
    if (!m_painted) {
        m_painted = true;
        if (Application && Application->MainForm() == this)
            Application->MainFormPainted();
    }
    // The form's colour, then each drawn control in the order of creation, each within the
    // part of the region that it covers.
    QPainter painter(this);
    // Where the windows are shown scaled up, the pictures are too, smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(e->region());
    painter.fillRect(rect(), ToQColor(m_color));
    for (const auto &control : m_graphicControls) {
        if (!control->Visible())
            continue;
        const QRegion shown = e->region() & control->BoundsRect();
        if (shown.isEmpty())
            continue;
        painter.save();
        painter.setClipRegion(shown);
        control->Paint(painter);
        painter.restore();
    }
}

void TForm::Realign()
{
    for (const auto &control : m_graphicControls) {
        if (control->Align == alClient)
            control->SetBounds(0, 0, width(), height());
    }
}

void TForm::changeEvent(QEvent *e)
{
    // Neither window can be minimised: the dialog has no minimise box, and a window manager
    // that minimises it minimises the blocked main form with it, leaving the pupil at an
    // empty screen with no way back. Whatever minimised them, both come back at once.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        if (Application && Application->MainForm() == this) {
            QTimer::singleShot(0, this, [this] { ShowAgain(); });
        } else if (m_modalLoop) {
            QTimer::singleShot(0, this, [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                show();
                raise();
                activateWindow();
            });
        }
    }
    QWidget::changeEvent(e);
}

void TForm::resizeEvent(QResizeEvent *e)
{
    Realign();
    QWidget::resizeEvent(e);
}

void TForm::keyPressEvent(QKeyEvent *e)
{
    // Keys that reach the form itself, with no control focused, still pass the preview.
    if (const auto ch = TypedChar(e)) {
        char key = char(*ch);
        PreviewKeyPress(key);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TForm::focusNextPrevChild(bool next)
{
    // A modal form inside another window keeps the focus among its own controls, as a
    // window of its own would: Tab never leads out into the controls around it.
    QWidget *from = QApplication::focusWidget();
    if (!m_toolFrame || !m_modalLoop || !from)
        return QWidget::focusNextPrevChild(next);
    QWidget *w = from;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(this)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != from);
    return true;
}

void TForm::closeEvent(QCloseEvent *e)
{
    // A close request from outside: the window manager's close box, Alt+F4, or the task
    // bar. It is never refused; a modal form leaves its loop and is hidden by it.
    if (m_modalLoop) {
        e->ignore();
        Close();
        return;
    }
    e->accept();
    Close();
}
