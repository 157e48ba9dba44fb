// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form.h: a top-level window built from its description, with the form library's events,
// key preview, closing and modal showing.
#pragma once

#include "controls.h"
#include "description.h"
#include "startuperror.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractNativeEventFilter;
class QEventLoop;
class TToolFrame;

// A description names a handler that its form does not have. Building the form stops with
// it, since the control or event would otherwise do nothing.
class TDescriptionError : public TStartupError {
public:
    using TStartupError::TStartupError;
};

constexpr int mrNone = 0;
constexpr int mrCancel = 2;

class TForm : public QWidget, public TComponent {
public:
    TForm();
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TKeyPressEvent OnKeyPress;
    bool KeyPreview = false;
    TPosition Position = poDesigned;

    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int w);
    void SetHeight(int h);
    void SetCaption(const std::string &caption);
    std::string Caption() const { return m_caption; }
    // The name a screen reader reads for the window, where it is not its caption (code page
    // 1251); the window system's title stays as it is.
    void SetAccessibleName(const std::string &name);
    TColor Color() const { return m_color; }

    // The main form asks the application to end; a modal form ends its modal loop with
    // mrCancel; any other form hides. A form whose window another client destroyed closes
    // the same way, and so does one other than the main form whose window another client
    // unmapped; the main form then shows again, or the run ends where it cannot.
    void Close();
    // Shows the form modally and returns its modal result once it is closed. Meanwhile the
    // other forms take no input; the form stands in front of the main form as its transient,
    // and the main form keeps its stay-on-top place, so that no other program's window comes
    // between them or in front of the board.
    int ShowModal();
    // Shows the form, placing it first when it is shown for the first time.
    void Show();
    // Where the form's client area will stand on the screen when it is shown: centred if it
    // is placed so at its first showing, else where it stands now.
    QRect ScreenPlace() const;
    // Shown modally: its modal loop runs and has not been told to end.
    bool IsModal() const;

    // The form's key preview: Key as it leaves the form's own OnKeyPress.
    void PreviewKeyPress(char &Key);

    // From now on the form stands inside host, in a tool window's frame that the program
    // draws, instead of in a window of its own on the desktop; it is placed on the screen as
    // a window of its own would be.
    void StandInside(QWidget *host);
    // The frame that the form stands in inside another window, or none.
    TToolFrame *ToolFrame() const { return m_toolFrame; }

    std::vector<TGraphicControl *> GraphicControls() const;
    TComponent *FindComponent(const std::string &name) const;
    template<typename T> T *Find(const std::string &name) const
    {
        return dynamic_cast<T *>(FindComponent(name));
    }

    // Called by the application once the form is built: runs OnCreate.
    void DoCreate();
    // Called by the application before it deletes the form: hides it, runs OnDestroy.
    void DoDestroy();

protected:
    // Builds the form and its controls. Handler names in the description are resolved
    // by the two lookups, which a form class answers with its own methods; a name that they
    // do not answer throws TDescriptionError, naming the control, its event and the name.
    void LoadDescription(const TFormDescription &description);
    virtual TNotifyEvent NotifyHandler(std::string_view name);
    virtual TKeyPressEvent KeyPressHandler(std::string_view name);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class WindowWatch;

    void WindowDestroyed();
    void WindowUnmapped();
    // The main form is shown again in front after another client took it off the screen, or
    // the run ends where it does not show within ShowAgainMilliseconds.
    void ShowAgain();
    void RenewLostWindow();
    void PlaceOnScreen();
    void CentreOnScreen();
    // The top-left corner of the window's frame (the client area's, without one) when the
    // window is centred on the screen.
    QPoint CentredOrigin(const QMargins &frame) const;
    // Centres the form again by its frame, once the window manager has stated one after the
    // first centring, which knew none.
    void CentreWithFrame();
    // The frame that the window manager drew around the form's own window, or none.
    QMargins WindowFrame() const;
    void Realign();
    void FocusFirstControl();
    // Runs the form's modal loop until the form closes or the run ends.
    void RunModalLoop();
    int ShowModalInFrame();

    std::vector<std::unique_ptr<TGraphicControl>> m_graphicControls;
    std::map<std::string, TComponent *> m_components;
    std::string m_caption;
    TColor m_color = clWhite;
    TFontDescription m_font;
    TToolFrame *m_toolFrame = nullptr;
    bool m_framed = false;
    bool m_shownBefore = false;
    bool m_painted = false;
    bool m_centreWithFrame = false;
    // Where the form's own window stood as it was last hidden.
    std::optional<QRect> m_lastPlace;
    QEventLoop *m_modalLoop = nullptr;
    int m_modalResult = mrNone;
    bool m_windowLost = false;
    bool m_showingAgain = false;
    static constexpr int ShowAgainMilliseconds = 3000;
    // The mark of the request that mapped the form's window last (X11Display::requestMark).
    std::uint32_t m_mappedAt = 0;
    std::unique_ptr<QAbstractNativeEventFilter> m_windowWatch;
};

