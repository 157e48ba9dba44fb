// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// application.h: the application object, which owns the forms and runs the message loop.
#pragma once

#include "display.h"
#include "startuperror.h"

#include <QIcon>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QApplication;
class QObject;
class QTranslator;
class QWidget;
class TForm;
class TRunEnds;

// A screen that the windows cannot be drawn on; the program ends before the display is
// switched.
class TScreenError : public TStartupError {
public:
    using TStartupError::TStartupError;
};

// The application cannot start: no X display can be reached.
class TDisplayError : public TStartupError {
public:
    using TStartupError::TStartupError;
};

class TApplication {
public:
    // The fewest bits per pixel that the windows are drawn with.
    static constexpr int MinimumDepth = 15;

    // First thing in main: the signals that ask the program to end are caught (until Run,
    // each ends the start at once, with the display as it was found; from then on each closes
    // the main form), and SIGPIPE is ignored.
    static void PrepareProcess();

    // Lays the windows out in pixels at 96 per inch whatever the desktop's scale, and
    // turns the signals that ask for an end into a close of the main form. Throws
    // TScreenError on a screen of fewer than MinimumDepth bits per pixel. On X11 it first
    // makes sure that an X display can be reached, or throws TDisplayError. On Xwayland,
    // where the display cannot be switched, a switch to designedScreen (the screen the windows
    // are laid out for) brings up that screen on the whole output instead, scaled up as far
    // as it fits.
    TApplication(int &argc, char **argv, TDisplaySize designedScreen = {});
    // Destroys the forms, the last created first, each hidden before its OnDestroy.
    ~TApplication();

    void Initialize() { }
    template<typename T> void CreateForm(T *&reference)
    {
        T *form = new T();
        reference = form;
        Adopt(form);
    }
    // A form that stays hidden until later (the message dialog) is not needed for the main
    // form's first paint: it is made once that paint is on the screen, or before the first
    // key or click that reaches the program, whichever comes first. If making it fails, the
    // run ends, and Run throws the failure as a failure of the start.
    template<typename T> void CreateFormOnceShown(T *&reference)
    {
        WaitForTheMainFormShown([this, &reference] { CreateForm(reference); });
    }
    // The main form has painted itself for the first time.
    void MainFormPainted();
    // Shows the main form and handles events until Terminate. Throws the TStartupError of a
    // form made once the main form was shown.
    void Run();
    // Ends the message loop and every modal loop inside it, once the event at hand has
    // been handled. Nothing is asked of the windows: no close is refused.
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Destroys every form, the last created first; the destructor does the same.
    void DestroyForms();

    TForm *MainForm() const { return m_mainForm; }
    // The program's title, which the task bar shows for it: the executable's file name
    // without folder and extension, every letter after the first in lower case.
    const QString &Title() const { return m_title; }
    // The form that the application records as focused, which decides whether a form's
    // activation is a new one.
    TForm *ActiveForm() const { return m_activeForm; }
    void SetActiveForm(TForm *form) { m_activeForm = form; }
    // Gives the keyboard back to form's window once a modal form over it has closed.
    void ReturnKeyboard(TForm *form);
    QIcon Icon;

private:
    void Adopt(TForm *form);
    void WaitForTheMainFormShown(std::function<void()> create);
    void CreateFormsOnceShown();
    void WatchScreens();
    // Ends the run the normal way: closes the main form, or ends the loop where there is none.
    void CloseMainForm();
    // The main form stands in a black window over area from now on, the other forms inside
    // it too.
    void StandInCover(TForm *form, TDisplaySize area);

    std::unique_ptr<QApplication> m_qt;
    // The reading ahead of the font configuration, the faces and the pictures.
    std::future<void> m_ahead;
    // The main window's backing store made present.
    std::future<void> m_windowPages;
    std::vector<TForm *> m_forms;
    // The forms to be made once the main form is shown, and what looks out for the input
    // that comes first.
    std::vector<std::function<void()>> m_formsOnceShown;
    std::unique_ptr<QObject> m_inputBeforeForms;
    std::exception_ptr m_failureOnceShown;
    TForm *m_mainForm = nullptr;
    TForm *m_activeForm = nullptr;
    bool m_terminated = false;
    // The X server is Xwayland: the compositor, not the program, moves the keyboard.
    bool m_onXwayland = false;
    QString m_title;
    std::unique_ptr<TRunEnds> m_runEnds;
    std::unique_ptr<QTranslator> m_translator;
    // The window that the main form stands in: the output, while the screen of its size is
    // up on Xwayland, or the screen, where the panels' strips cross the board.
    std::unique_ptr<QWidget> m_output;
};

extern TApplication *Application;
