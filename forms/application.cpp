// application.cpp: the application object, the screen object and the signals that close the
// main form.
#include "application.h"

#include "controls.h"
#include "description.h"
#include "displaysettings.h"
#include "displaywatcher.h"
#include "form.h"
#include "picture.h"
#include "toolframe.h"
#include "x11display.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TApplication *Application = nullptr;
TScreen *Screen = nullptr;

namespace {

TScreen TheScreen;
int SignalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Every signal whose default action ends the process, but those that report a fault of the
// program itself: each is a request from outside to end, and the run ends the normal way,
// with the display restored. SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGSYS keep
// their default action: after one of them the program's state cannot be trusted to run on,
// the core and the exit status stay for whoever looks into it, and the display watcher puts
// the display back.
void InstallEndHandlers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // A reader gone from a pipe or a socket (the watcher's, the X server's) shows as a failed
    // write, never as the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action { };
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU, SIGXFSZ })
        sigaction(sig, &action, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaction(sig, &action, nullptr);
}

// Positions, sizes and font heights are pixels at 96 per inch: the desktop's scale
// factor or font density must not stretch the window beyond the screen.
void UsePixelLayout()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    qunsetenv("QT_USE_PHYSICAL_DPI");
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
}

// The display switch and the stay-on-top window are X11's: on a desktop that offers both
// Wayland and X11, the program takes X11. Only a platform asked for by name (offscreen, for
// the tests) is another.
bool PreferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return qgetenv("QT_QPA_PLATFORM").startsWith("xcb");
}

// Where the session names no bus, Qt's screen-reader bridge asks libdbus for one at the
// windows' first showing: libdbus takes the bus in the user's runtime folder, or else forks
// the process to run dbus-launch, which finds or starts one. Where neither is there, that can
// only fail, after some milliseconds and a dozen attempts to run the missing program; the bus
// is then named by an address that no transport takes, which fails at once.
void NameNoBusWhereNoneCanBeFound()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    struct stat found { };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &found) == 0
        && S_ISSOCK(found.st_mode))
        return;
    QByteArrayList folders = qgetenv("PATH").split(':');
    folders.prepend("/usr/bin");
    for (const QByteArray &folder : folders) {
        if (!folder.isEmpty() && access((folder + "/dbus-launch").constData(), X_OK) == 0)
            return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The faces that the registered form descriptions' fonts show, each family and slant once:
// found before Qt starts, they cost the building of the forms no search of the installed faces.
std::vector<TKnownFace> FacesAhead()
{
    std::vector<TKnownFace> faces;
    for (const TFormDescription *form : RegisteredFormDescriptions()) {
        for (const TControlDescription &control : form->Controls) {
            if (control.Kind != TControlKind::Label && control.Kind != TControlKind::Button)
                continue;
            const TFontDescription &font = control.Font;
            const bool known = std::any_of(faces.begin(), faces.end(), [&](const TKnownFace &f) {
                return f.Family == font.Name && f.Italic == font.Italic;
            });
            if (!known)
                faces.push_back({ font.Name, font.Italic, FaceShowing(font.Name, font.Italic) });
        }
    }
    return faces;
}

// The pictures that a control of a registered description shows alone, which the building
// of its form takes from LoadPictureLater.
std::vector<QString> PicturesShownOnce()
{
    std::vector<QString> pictures;
    for (const TFormDescription *form : RegisteredFormDescriptions()) {
        for (const TControlDescription &control : form->Controls) {
            if (control.Kind == TControlKind::Image && control.Picture
                && ShownByOneControl(*form, control.Picture))
                pictures.push_back(QString::fromUtf8(control.Picture));
        }
    }
    return pictures;
}

// Reads the font configuration (its files and the caches of the installed faces, several
// milliseconds) on a thread of its own, while the program looks at the X server and Qt
// connects to it; Qt's font database, which the first control's font opens, then finds it
// read. The same thread then finds the descriptions' faces, given to faces, and decodes the
// pictures that the building of the forms takes as they are.
// The reading thread consults the environment and the locale without a lock, so it starts
// once the variables that the program adds or removes are set, and what changes later moves
// no entry of the environment: a variable already set is given another value in place, the
// locale is set to the user's here, as Qt sets it again when it starts, and the one variable
// that Qt removes while connecting is put at the end, where its removal moves no other entry.
std::future<void> ReadAhead(std::promise<std::vector<TKnownFace>> faces)
{
    // The first thread that Qt meets is Qt's main thread; the pictures are read through Qt's
    // resources on the reading thread, which must not be that one.
    QThread::currentThread();
    std::setlocale(LC_ALL, "");
    static constexpr char removedByQt[] = "DESKTOP_STARTUP_ID=";
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, removedByQt, sizeof removedByQt - 1) != 0)
            continue;
        char *const found = *entry;
        for (; entry[1]; ++entry)
            entry[0] = entry[1];
        entry[0] = found;
        break;
    }
    return std::async(
        std::launch::async,
        [faces = std::move(faces), pictures = DecodePicturesAhead(PicturesShownOnce())]() mutable {
            FcInit();
            faces.set_value(FacesAhead());
            pictures();
        });
}

// A window's backing store is new memory, shared with the X server: the first paint would
// take a page fault for each of its pages as it reaches them, about 1.5 ms for the board.
// The pages are made present on a thread of its own while the rest of the start goes on.
std::future<void> MakeBackingStorePresent(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    if (!store)
        return {};
    store->resize(window->size());
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return {};
    const long pageSize = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto begin = first & ~std::uintptr_t(pageSize - 1);
    const auto end = first + std::uintptr_t(image->sizeInBytes());
    return std::async(std::launch::async, [begin, end] {
        // A kernel without this request leaves the faults to the paint.
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
    });
}

// The factor by which designed scales up to the largest size that fits output whole; 0, with
// the reason said on standard error, where that look cannot be had.
double OutputScale(const std::optional<TDisplaySize> &output, TDisplaySize designed)
{
    if (designed.Width <= 0 || designed.Height <= 0)
        return 0;
    const char *refusal = "the window keeps the screen's size";
    if (!output || output->Width <= 0 || output->Height <= 0) {
        std::fprintf(stderr, "crossword: Xwayland tells no size of its primary output; %s\n",
                     refusal);
        return 0;
    }
    const double factor = std::min(double(output->Width) / designed.Width,
                                   double(output->Height) / designed.Height);
    if (factor < 1) {
        std::fprintf(stderr,
                     "crossword: the Xwayland output of %d x %d is smaller than %d x %d; %s\n",
                     output->Width, output->Height, designed.Width, designed.Height, refusal);
        return 0;
    }
    return factor;
}

// A window that covers the output in black, with the main form standing in it where the
// screen of the main form's size shows. Closing it closes the main form.
class OutputWindow : public QWidget {
public:
    explicit OutputWindow(Qt::WindowFlags extraFlags)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | extraFlags)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (TForm *mainForm = Application ? Application->MainForm() : nullptr)
            mainForm->Close();
    }
};

// The window manager's close of the main form is a close request from outside, also while a
// modal form blocks the main form's input, which would otherwise swallow it.
class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        TForm *mainForm = Application ? Application->MainForm() : nullptr;
        if (!mainForm || eventType != "xcb_generic_event_t")
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == mainForm)
            return false;
        if (!X11Display::isCloseRequest(message, mainForm->window()->winId()))
            return false;
        mainForm->Close();
        return true;
    }
};

// Alt+F4 is the system's close command for the active window. A window manager takes the
// key itself; without one, the application carries the command out.
class CloseCommandFilter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F4 || !(key->modifiers() & Qt::AltModifier)
            || key->isAutoRepeat())
            return false;
        // A form framed inside the active window is the window that has the keyboard.
        if (QWidget *framed = TToolFrame::FramedForm(QApplication::focusWidget()))
            framed->close();
        else if (QWidget *window = QApplication::activeWindow())
            window->close();
        return true;
    }
};

} // namespace

TApplication::TApplication(int &argc, char **argv, TDisplaySize designedScreen)
{
    UsePixelLayout();
    const bool onX11 = PreferX11();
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
    if (outputScale > 0) {
        // Qt draws every window scaled by this factor: text and lines at the output's own
        // resolution, pictures scaled smoothly, input mapped back to the windows' pixels.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(outputScale, 'g', 17));
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }
    Application = this;
    Screen = &TheScreen;
    // The desktop's theme must not change the fonts and colours that the windows describe.
    QApplication::setDesktopSettingsAware(false);
    // The program takes no command line: Qt sees only the program's name, so that no option
    // of Qt's own (a style, a geometry, a title) can change the windows.
    static char fallbackName[] = "crossword";
    static int qtArgc = 1;
    static char *qtArgv[] = { argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr };
    m_qt = std::make_unique<QApplication>(qtArgc, qtArgv);
    KnowFaces(facesFound.get());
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
    // The windows' first showing connects to the session bus for the accessibility bus, and
    // waits for it: made here, on a thread of its own while the forms are built, the
    // connection is up by then. Only to a bus that the session names: without one the
    // connection means launching a bus, which forks this process from the connecting thread
    // while the others build the forms, and the child that does not yet run the launcher
    // holds whatever locks they held (a sanitized build's allocator then never lets it go).
    // That attempt is left to the first showing, when the main thread waits for it.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        m_sessionBus = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    m_title = name.left(1) + name.mid(1).toLower();
    // One look on every desktop: the windows are laid out to the pixel.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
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
    if (const QScreen *primary = QGuiApplication::primaryScreen(); primary && outputScale > 0) {
        // The output in the windows' pixels, and the designed screen centred on it.
        const QRect area = primary->geometry();
        const auto margin = [&](int outputPixels, int designed) {
            return int(std::lround((outputPixels / outputScale - designed) / 2));
        };
        ShowScreenOnOutput({ area.width(), area.height(), area.left(), area.top() },
                           { designedScreen.Width, designedScreen.Height,
                             area.left() + margin(output->Width, designedScreen.Width),
                             area.top() + margin(output->Height, designedScreen.Height) });
    }
    InstallSignalHandlers();
    m_closeRequestFilter = std::make_unique<CloseRequestFilter>();
    m_qt->installNativeEventFilter(m_closeRequestFilter.get());
    m_closeCommandFilter = std::make_unique<CloseCommandFilter>();
    m_qt->installEventFilter(m_closeCommandFilter.get());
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
    m_qt->removeNativeEventFilter(m_closeRequestFilter.get());
    m_qt->removeEventFilter(m_closeCommandFilter.get());
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    delete m_signalNotifier;
    for (std::future<void> *pending : { &m_ahead, &m_sessionBus, &m_windowPages }) {
        if (pending->valid())
            pending->wait();
    }
    m_qt.reset();
    Application = nullptr;
}

void TApplication::PrepareProcess()
{
    InstallEndHandlers();
    DisplayWatcher::start();
}

void TApplication::InstallSignalHandlers()
{
    InstallEndHandlers();
    if (SignalPipe[0] < 0)
        return;
    // A signal that came before the notifier existed waits in the pipe and is taken when
    // the message loop runs.
    m_signalNotifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_signalNotifier, &QSocketNotifier::activated, [this] {
        char byte;
        while (read(SignalPipe[0], &byte, 1) == 1) { }
        // A close request from outside: the main form closes the normal way, so the
        // display is restored when it is destroyed.
        if (m_mainForm)
            m_mainForm->Close();
        else
            Terminate();
    });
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
            ShowOnOutput(form);
        // The main form's window exists from now on, hidden, with its stay-on-top standing.
        // The other forms, hidden until their first showing, get theirs then.
        form->window()->winId();
        m_windowPages = MakeBackingStorePresent(form->window());
    } else if (m_output) {
        // The compositor places the program's other windows where it likes, mostly not on
        // the board nor above it, so every other form stands in the output's window too.
        form->StandInside(m_output.get());
    }
}

void TApplication::ShowOnOutput(TForm *form)
{
    auto output = std::make_unique<OutputWindow>(form->windowFlags() & Qt::WindowStaysOnTopHint);
    output->setWindowTitle(m_title);
    const TDisplaySize area = ScreenOutput();
    output->setGeometry(area.Left, area.Top, area.Width, area.Height);
    form->setParent(output.get());
    m_output = std::move(output);
}

void TApplication::Run()
{
    if (m_mainForm) {
        m_mainForm->Show();
        if (m_output)
            m_output->showFullScreen();
        // Without a window manager nothing else hands the new window the keyboard.
        m_mainForm->activateWindow();
    }
    QApplication::exec();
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

TDisplaySize TScreen::Size() const
{
    return KnownScreenSize();
}

int TScreen::Width() const
{
    return Size().Width;
}

int TScreen::Height() const
{
    return Size().Height;
}

int TScreen::Left() const
{
    return Size().Left;
}

int TScreen::Top() const
{
    return Size().Top;
}
