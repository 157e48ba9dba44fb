// x11display.cpp: the screen size and the mode switch, asked of the X server over XRandR.
#include "x11display.h"

// Qt's headers come before Xlib's, whose Status and Bool macros they would not survive.
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <memory>

namespace X11Display {

int chooseMode(const std::vector<ModeInfo> &modes, int width, int height)
{
    int best = -1;
    for (int i = 0; i < int(modes.size()); ++i) {
        const ModeInfo &mode = modes[i];
        if (mode.width != width || mode.height != height)
            continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const ModeInfo &chosen = modes[best];
        if (mode.preferred != chosen.preferred ? mode.preferred
                                               : mode.refreshRate > chosen.refreshRate)
            best = i;
    }
    return best;
}

namespace {

    // The connection Qt already holds; no other is ever opened, so a program that Qt runs
    // offscreen or on Wayland leaves the X server alone.
    Display *applicationDisplay()
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return nullptr;
        auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->display() : nullptr;
    }

    // A server that refuses a switch may answer with an error (BadMatch, BadValue); it is
    // counted here instead of reaching the handler in place, which may end the process.
    class ErrorTrap {
    public:
        explicit ErrorTrap(Display *display)
            : m_display(display)
        {
            XSync(m_display, False);
            s_errors = 0;
            m_previous = XSetErrorHandler(&ErrorTrap::count);
        }
        ~ErrorTrap()
        {
            XSync(m_display, False);
            XSetErrorHandler(m_previous);
        }
        ErrorTrap(const ErrorTrap &) = delete;
        ErrorTrap &operator=(const ErrorTrap &) = delete;

        bool hasErrors() const
        {
            XSync(m_display, False);
            return s_errors > 0;
        }

    private:
        static int count(Display *, XErrorEvent *)
        {
            ++s_errors;
            return 0;
        }

        static inline int s_errors = 0;
        Display *m_display;
        XErrorHandler m_previous;
    };

    template<auto Free> struct Freer {
        template<typename T> void operator()(T *p) const { Free(p); }
    };
    using Resources = std::unique_ptr<XRRScreenResources, Freer<XRRFreeScreenResources>>;
    using OutputInfo = std::unique_ptr<XRROutputInfo, Freer<XRRFreeOutputInfo>>;
    using CrtcInfo = std::unique_ptr<XRRCrtcInfo, Freer<XRRFreeCrtcInfo>>;
    using ScreenConfig = std::unique_ptr<XRRScreenConfiguration, Freer<XRRFreeScreenConfigInfo>>;

    bool hasRandR(Display *display, int major, int minor)
    {
        int eventBase = 0, errorBase = 0, serverMajor = 0, serverMinor = 0;
        if (!XRRQueryExtension(display, &eventBase, &errorBase)
            || !XRRQueryVersion(display, &serverMajor, &serverMinor))
            return false;
        return serverMajor > major || (serverMajor == major && serverMinor >= minor);
    }

    // The primary output with the CRTC that drives it: the output the server names primary,
    // or else the first connected one that shows a picture.
    struct PrimaryCrtc {
        Resources resources;
        OutputInfo output;
        CrtcInfo crtc;
    };

    std::optional<PrimaryCrtc> primaryCrtc(Display *display, Window root)
    {
        // Reading the current resources asks the server for no new probe of the outputs,
        // which on real hardware can take a second; that needs version 1.3.
        if (!hasRandR(display, 1, 3))
            return std::nullopt;
        PrimaryCrtc primary;
        primary.resources.reset(XRRGetScreenResourcesCurrent(display, root));
        if (!primary.resources)
            return std::nullopt;
        XRRScreenResources *resources = primary.resources.get();
        const auto drivenOutput = [&](RROutput id) {
            OutputInfo info(XRRGetOutputInfo(display, resources, id));
            if (info && (info->connection != RR_Connected || info->crtc == None))
                info.reset();
            return info;
        };
        if (const RROutput id = XRRGetOutputPrimary(display, root))
            primary.output = drivenOutput(id);
        for (int i = 0; !primary.output && i < resources->noutput; ++i)
            primary.output = drivenOutput(resources->outputs[i]);
        if (!primary.output)
            return std::nullopt;
        primary.crtc.reset(XRRGetCrtcInfo(display, resources, primary.output->crtc));
        if (!primary.crtc)
            return std::nullopt;
        return primary;
    }

    bool isSideways(Rotation rotation)
    {
        return rotation & (RR_Rotate_90 | RR_Rotate_270);
    }

    double refreshRate(const XRRModeInfo &mode)
    {
        double lines = mode.vTotal;
        if (mode.modeFlags & RR_DoubleScan)
            lines *= 2;
        if (mode.modeFlags & RR_Interlace)
            lines /= 2;
        const double dots = double(mode.hTotal) * lines;
        return dots > 0 ? double(mode.dotClock) / dots : 0;
    }

    std::optional<TDisplaySize> rootSize(Display *display, Window root)
    {
        Window rootReturn = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth))
            return std::nullopt;
        return TDisplaySize { int(width), int(height) };
    }

    std::optional<TDisplaySize> currentSize(Display *display)
    {
        ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        if (const auto primary = primaryCrtc(display, root))
            return TDisplaySize { int(primary->crtc->width), int(primary->crtc->height),
                                  int(primary->crtc->x), int(primary->crtc->y) };
        return rootSize(display, root);
    }

    // The physical size that keeps the screen's density as the server gave it at connection
    // time (Xlib's own figures are not updated after a resize, but their ratio still holds);
    // 96 pixels per inch when the server knows no physical size.
    int millimetres(int pixels, int knownPixels, int knownMillimetres)
    {
        if (knownPixels <= 0 || knownMillimetres <= 0)
            return int(pixels * 25.4 / 96 + 0.5);
        return int(double(pixels) * knownMillimetres / knownPixels + 0.5);
    }

    void setScreenSize(Display *display, Window root, int width, int height)
    {
        const int screen = DefaultScreen(display);
        XRRSetScreenSize(
            display, root, width, height,
            millimetres(width, DisplayWidth(display, screen), DisplayWidthMM(display, screen)),
            millimetres(height, DisplayHeight(display, screen), DisplayHeightMM(display, screen)));
    }

    enum class Attempt { NoMode, Made, Unsupported };

    // RandR 1.2 and later: the primary output's CRTC gets a mode of that size, and the
    // screen is resized around it, all inside a server grab so that no client sees a CRTC
    // larger than its screen.
    Attempt switchCrtc(Display *display, int width, int height)
    {
        ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        const auto primary = primaryCrtc(display, root);
        if (!primary)
            return Attempt::Unsupported;
        const XRRScreenResources *resources = primary->resources.get();
        const XRROutputInfo *output = primary->output.get();
        const XRRCrtcInfo *crtc = primary->crtc.get();

        std::vector<ModeInfo> modes;
        std::vector<RRMode> ids;
        for (int i = 0; i < output->nmode; ++i) {
            const auto end = resources->modes + resources->nmode;
            const auto found = std::find_if(resources->modes, end, [&](const XRRModeInfo &m) {
                return m.id == output->modes[i];
            });
            if (found == end)
                continue;
            modes.push_back({ int(found->width), int(found->height), refreshRate(*found),
                              i < output->npreferred });
            ids.push_back(found->id);
        }
        // A CRTC turned sideways shows its mode's width as the screen's height.
        const bool sideways = isSideways(crtc->rotation);
        const int chosen = chooseMode(modes, sideways ? height : width, sideways ? width : height);
        if (chosen < 0)
            return Attempt::NoMode;

        const auto before = rootSize(display, root);
        if (!before)
            return Attempt::Unsupported;
        const int neededWidth = crtc->x + width;
        const int neededHeight = crtc->y + height;
        const bool grow = neededWidth > before->Width || neededHeight > before->Height;

        XGrabServer(display);
        if (grow)
            setScreenSize(display, root, std::max(neededWidth, before->Width),
                          std::max(neededHeight, before->Height));
        const Status status = XRRSetCrtcConfig(
            display, const_cast<XRRScreenResources *>(resources), output->crtc, CurrentTime,
            crtc->x, crtc->y, ids[chosen], crtc->rotation, crtc->outputs, crtc->noutput);
        if (status == RRSetConfigSuccess && !trap.hasErrors())
            setScreenSize(display, root, neededWidth, neededHeight);
        else if (grow)
            setScreenSize(display, root, before->Width, before->Height);
        XUngrabServer(display);
        XSync(display, False);
        return Attempt::Made;
    }

    // RandR 1.0 and 1.1: one of the screen sizes the server lists, at the server's own rate.
    Attempt switchScreenConfig(Display *display, int width, int height)
    {
        ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        if (!hasRandR(display, 1, 0))
            return Attempt::Unsupported;
        const ScreenConfig config(XRRGetScreenInfo(display, root));
        if (!config)
            return Attempt::Unsupported;
        Rotation rotation = RR_Rotate_0;
        XRRConfigCurrentConfiguration(config.get(), &rotation);
        const bool sideways = isSideways(rotation);
        int count = 0;
        const XRRScreenSize *sizes = XRRConfigSizes(config.get(), &count);
        const auto end = sizes + std::max(count, 0);
        const auto found = std::find_if(sizes, end, [&](const XRRScreenSize &size) {
            return size.width == (sideways ? height : width)
                && size.height == (sideways ? width : height);
        });
        if (found == end)
            return Attempt::NoMode;
        XRRSetScreenConfig(display, config.get(), root, int(found - sizes), rotation, CurrentTime);
        XSync(display, False);
        return Attempt::Made;
    }

    bool hasSize(Display *display, int width, int height)
    {
        const auto size = currentSize(display);
        return size && size->Width == width && size->Height == height;
    }

} // namespace

bool isAvailable()
{
    return applicationDisplay() != nullptr;
}

std::optional<TDisplaySize> screenSize()
{
    Display *display = applicationDisplay();
    if (!display)
        return std::nullopt;
    return currentSize(display);
}

SwitchResult switchMode(int width, int height)
{
    Display *display = applicationDisplay();
    if (!display)
        return SwitchResult::Refused;
    const Attempt modern = switchCrtc(display, width, height);
    if (modern == Attempt::Made && hasSize(display, width, height))
        return SwitchResult::Switched;
    const Attempt legacy = switchScreenConfig(display, width, height);
    if (legacy == Attempt::Made && hasSize(display, width, height))
        return SwitchResult::Switched;
    if (modern == Attempt::Made || legacy == Attempt::Made)
        return SwitchResult::Refused;
    return modern == Attempt::NoMode || legacy == Attempt::NoMode ? SwitchResult::NoSuchMode
                                                                  : SwitchResult::Refused;
}

bool isCloseRequest(const void *event, unsigned long window)
{
    Display *display = applicationDisplay();
    if (!display || !event)
        return false;
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = static_cast<const xcb_client_message_event_t *>(event);
    if (message->window != window || message->format != 32)
        return false;
    static const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    static const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    return message->type == protocols && message->data.data32[0] == deleteWindow;
}

} // namespace X11Display
