// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// application.cpp: the application object, which owns the forms and runs the message loop.
#include "application.h"

#include "coverwindow.h"
#include "display.h"
#include "form.h"
#include "formaccessible.h"
#include "picture.h"
#include "qtenvironment.h"
#include "runends.h"
#include "screen.h"
#include "sessionbus.h"
#include "startahead.h"
#include "xwaylandlook.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <optional>
#include <string>
#include <utility>

TApplication *Application = nullptr;

namespace {

TScreen TheScreen;

// Positions, sizes and font heights are pixels at 96 per inch: the desktop's scale
// factor or font density must not stretch the window beyond the screen.
void UsePixelLayout()
{
    SetForQt("QT_ENABLE_HIGHDPI_SCALING", "0");
    SetForQt("QT_SCALE_FACTOR", "1");
    SetForQt("QT_FONT_DPI", "96");
    for (const char *name : { "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                              "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY" }) {
        if (qEnvironmentVariableIsSet(name))
            SetForQt(name, nullptr);
    }
}

// The display switch and the stay-on-top window are X11's: the program runs on X11 wherever
// the session names no platform for Qt, or names xcb among its platforms, or names Wayland
// (a Wayland session has Xwayland beside it; where there is no X display at all, the look at
// the server says so). Only a platform of another kind asked for by name (offscreen, for the
// tests) is taken as it is.
bool PreferX11()
{
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty())
        return true;
    for (const QByteArray &platform : named.split(';')) {
        const QByteArray name = platform.trimmed().split(':').value(0);
        if (name == "xcb" || name.startsWith("wayland"))
            return true;
    }
    return false;
}

// The platform's own environment variables stay the session's for what the program starts:
// the program's choice of the X11 platform goes to Qt on its command line.
char XcbOption[] = "-platform";
char Xcb[] = "xcb";

// The letters of the answers, which some installed face must have.
const QString NeededLetters = QStringLiteral(u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// A window manager keeps every window but a full-screen one out of the strips that the
// desktop's panels reserve: xfwm4 and marco put the board below the top panel, its foot off
// the screen, and let the panels stand in front of it.
bool CrossesReservedStrip(const QRect &place)
{
    for (const TDisplaySize &strip : X11Display::reservedStrips()) {
        if (place.intersects(QRect(strip.Left, strip.Top, strip.Width, strip.Height)))
            return true;
    }
    return false;
}

// Input that reaches the program before the forms made once the main form is shown: they are
// made first, so that no handler finds them missing.
class TInputBeforeForms : public QObject {
public:
    explicit TInputBeforeForms(std::function<void()> create) : m_create(std::move(create)) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            m_create();
            // A failure has ended the run: the input goes nowhere.
            return Application && Application->Terminated();
        default:
            return false;
        }
    }

private:
    std::function<void()> m_create;
};

} // namespace

TApplication::TApplication(int &argc, char **argv, TDisplaySize designedScreen)
{
    UsePixelLayout();
    const bool onX11 = PreferX11();
    LeaveOutBusesThatDoNotAnswer();
    NameNoBusWhereNoneCanBeFound();
    std::promise<std::vector<TKnownFace>> faces;
    std::future<std::vector<TKnownFace>> facesFound = faces.get_future();
    m_ahead = ReadAhead(std::move(faces));
    double outputScale = 0;
    std::optional<TDisplaySize> output;
    if (onX11) {
        // Asked before Qt starts, which without a display would abort the process.
        const auto server = X11Display::describeServer();
        if (!server) {
            const QByteArray display = qgetenv("DISPLAY");
            throw TDisplayError("needs an X11 display (Xorg or Xwayland); "
                                + (display.isEmpty()
                                       ? std::string("DISPLAY is not set")
                                       : "cannot open display \"" + display.toStdString() + "\""));
        }
        if (server->isXwayland) {
            m_onXwayland = true;
            output = server->primaryOutput;
            outputScale = OutputScale(output, designedScreen);
        }
    }
    if (outputScale > 0)
        ScaleWindowsBy(outputScale);
    Application = this;
    Screen = &TheScreen;
    // The desktop's theme must not change the fonts and colours that the windows describe.
    QApplication::setDesktopSettingsAware(false);
    // The program takes no command line: Qt sees only the program's name, so that no option
    // of Qt's own (a style, a geometry, a title) can change the windows.
    static char fallbackName[] = "crossword";
    static int qtArgc;
    static char *qtArgv[4];
    qtArgc = 0;
    qtArgv[qtArgc++] = argc > 0 && argv[0] ? argv[0] : fallbackName;
    if (onX11) {
        qtArgv[qtArgc++] = XcbOption;
        qtArgv[qtArgc++] = Xcb;
    }
    qtArgv[qtArgc] = nullptr;
    m_qt = std::make_unique<QApplication>(qtArgc, qtArgv);
    // Qt holds its own connection now: the server no longer has none of the program's.
    X11Display::endFirstLook();
    KnowFaces(facesFound.get());
    MakeTheBridgeWhereNoBusIsNamed();
    GiveBackTheEnvironment(
        [](void *ahead) { static_cast<std::future<void> *>(ahead)->wait(); }, &m_ahead);
    if (!IsAnyFaceInstalledFor(NeededLetters)) {
        m_qt.reset();
        Application = nullptr;
        throw TStartupError("no installed font shows the crossword's letters (fontconfig "
                            "lists none with the Cyrillic alphabet)");
    }
    // Qt paints only on true-colour screens: on fewer bits per pixel it has no image format
    // for the window's backing store, and the first paint fails. The display is not touched.
    if (const QScreen *screen = QGuiApplication::primaryScreen();
        screen && screen->depth() < MinimumDepth) {
        const int depth = screen->depth();
        m_qt.reset();
        Application = nullptr;
        throw TScreenError("the screen has " + std::to_string(depth)
                           + " bits per pixel; the crossword needs at least "
                           + std::to_string(MinimumDepth));
    }
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    m_title = name.left(1) + name.mid(1).toLower();
    // One look on every desktop: the windows are laid out to the pixel.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    // A screen reader sees every form's drawn controls besides its windowed ones.
    InstallFormAccessibility();
    // The run ends when the main form closes, not when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The edit boxes' own menu speaks the language of the program's texts.
    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_translator.get());
    // The program's main icon, as the task bar shows it.
    Icon = LoadIcon(QStringLiteral(":/pictures/icon.ico"));
    QApplication::setWindowIcon(Icon);
    if (outputScale > 0)
        ShowDesignedScreenOnOutput(outputScale, *output, designedScreen);
    m_runEnds = std::make_unique<TRunEnds>(
        *m_qt, [this]() -> QWidget * { return m_mainForm; }, [this] { CloseMainForm(); });
    WatchScreens();
}

void TApplication::WatchScreens()
{
    // The screen object reads the display once; whatever changes the screens (another
    // program's switch, a monitor plugged in) makes it read again.
    const auto watch = [](QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, [] { TheScreen.Invalidate(); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(m_qt.get(), &QGuiApplication::screenAdded, [watch](QScreen *screen) {
        watch(screen);
        TheScreen.Invalidate();
    });
    QObject::connect(m_qt.get(), &QGuiApplication::screenRemoved,
                     [](QScreen *) { TheScreen.Invalidate(); });
    QObject::connect(m_qt.get(), &QGuiApplication::primaryScreenChanged,
                     [](QScreen *) { TheScreen.Invalidate(); });
}

TApplication::~TApplication()
{
    DestroyForms();
    m_runEnds.reset();
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    for (std::future<void> *pending : { &m_ahead, &m_windowPages }) {
        if (pending->valid())
            pending->wait();
    }
    m_qt.reset();
    Application = nullptr;
}

void TApplication::PrepareProcess()
{
    InstallEndHandlers();
    EndTheStartAtOnceOnSignals();
}

void TApplication::CloseMainForm()
{
    // A close request from outside: the main form closes the normal way, so the display is
    // restored when it is destroyed.
    if (m_mainForm)
        m_mainForm->Close();
    else
        Terminate();
}

void TApplication::Adopt(TForm *form)
{
    m_forms.push_back(form);
    form->DoCreate();
    if (!m_mainForm) {
        // A new main form begins a new run. Its caption is never drawn; the window system
        // shows the program's title for it, as the task bar's entry.
        m_mainForm = form;
        m_terminated = false;
        form->setWindowTitle(m_title);
        if (IsScreenOnOutputShown())
            StandInCover(form, ScreenOutput());
        else if (CrossesReservedStrip(form->ScreenPlace()))
            // The board stands where it must inside a full-screen window, which every
            // window manager lets over the panels.
            StandInCover(form, Screen->Size());
        // The main form's window exists from now on, hidden, with its stay-on-top standing.
        // The other forms, hidden until their first showing, get theirs then.
        form->window()->winId();
        m_windowPages = MakeBackingStorePresent(form->window());
    } else if (m_output) {
        // A window of its own would stand where the compositor likes, mostly not on the
        // board nor above it, or would bring the panels back over the full-screen board
        // whenever it has the keyboard (xfwm4): every other form stands in that window too.
        form->StandInside(m_output.get());
    }
}

void TApplication::StandInCover(TForm *form, TDisplaySize area)
{
    m_output
        = MakeCoverWindow(form->windowFlags() & Qt::WindowStaysOnTopHint, m_title, area, [this] {
              if (m_mainForm)
                  m_mainForm->Close();
          });
    form->setParent(m_output.get());
}

void TApplication::WaitForTheMainFormShown(std::function<void()> create)
{
    m_formsOnceShown.push_back(std::move(create));
    if (!m_inputBeforeForms) {
        m_inputBeforeForms
            = std::make_unique<TInputBeforeForms>([this] { CreateFormsOnceShown(); });
        m_qt->installEventFilter(m_inputBeforeForms.get());
    }
}

void TApplication::MainFormPainted()
{
    // Once the paint is on the screen: the paint that called this is flushed before the
    // message loop takes the next event.
    if (!m_formsOnceShown.empty())
        QMetaObject::invokeMethod(
            m_qt.get(), [this] { CreateFormsOnceShown(); }, Qt::QueuedConnection);
}

void TApplication::CreateFormsOnceShown()
{
    if (m_formsOnceShown.empty())
        return;
    m_qt->removeEventFilter(m_inputBeforeForms.get());
    const std::vector<std::function<void()>> pending = std::move(m_formsOnceShown);
    m_formsOnceShown.clear();
    try {
        for (const auto &create : pending)
            create();
    } catch (const TStartupError &) {
        m_failureOnceShown = std::current_exception();
        Terminate();
    }
}

void TApplication::Run()
{
    if (m_mainForm) {
        m_mainForm->Show();
        if (m_output) {
            // Shown first, then made full screen: xfwm4 keeps a full-screen window above
            // the panels while another window has the keyboard only where the window was
            // above them before, not where it asked for both at once.
            if (!m_onXwayland)
                m_output->show();
            m_output->showFullScreen();
        }
        // Without a window manager nothing else hands the new window the keyboard.
        m_mainForm->activateWindow();
    } else {
        CreateFormsOnceShown();
    }
    TheStartIsOver();
    QApplication::exec();
    if (m_failureOnceShown)
        std::rethrow_exception(std::exchange(m_failureOnceShown, nullptr));
}

void TApplication::ReturnKeyboard(TForm *form)
{
    if (!m_onXwayland) {
        form->activateWindow();
        return;
    }
    // On Xwayland the compositor owns the keyboard: weston's window manager takes no
    // activation from a client and puts the X focus back on the window it chose itself (none
    // where it has no seat) whenever a client moves it. So the X focus is left as the
    // compositor has it, and only the application is told that the form's window is the
    // active one again: otherwise it would go on sending the keys to the modal form that has
    // just been hidden.
    X11Display::announceActiveWindow(form->window()->winId());
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Unlike quit(), exit() does not first offer every window a close, which a modal
    // form's loop would take for its own closing and so swallow the end of the run.
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    while (!m_forms.empty()) {
        TForm *form = m_forms.back();
        m_forms.pop_back();
        if (form == m_mainForm && m_output)
            m_output->hide();
        form->DoDestroy();
        if (form == m_activeForm)
            m_activeForm = nullptr;
        if (form == m_mainForm)
            m_mainForm = nullptr;
        delete form;
    }
    m_output.reset();
}
