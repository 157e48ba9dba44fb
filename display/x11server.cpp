// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// x11server.cpp: the screen size, the mode switch and the return of the saved configuration,
// asked of the X server over XRandR on a connection given.
#include "x11server.h"

#include <algorithm>
#include <array>
#include <string>
#include <unistd.h>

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

    using Resources = std::unique_ptr<XRRScreenResources, Freer<XRRFreeScreenResources>>;
    using OutputInfo = std::unique_ptr<XRROutputInfo, Freer<XRRFreeOutputInfo>>;
    using CrtcInfo = std::unique_ptr<XRRCrtcInfo, Freer<XRRFreeCrtcInfo>>;
    using ScreenConfig = std::unique_ptr<XRRScreenConfiguration, Freer<XRRFreeScreenConfigInfo>>;
    using PanningInfo = std::unique_ptr<XRRPanning, Freer<XRRFreePanning>>;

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

} // namespace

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

namespace {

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

        {
            ServerGrab grab(display);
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
        }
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

    // The configuration of the primary output's CRTC and of the screen, as the server has it
    // now; nothing when the server lacks RandR 1.3 or the CRTC drives more outputs than a
    // configuration holds.
    std::optional<Configuration> configurationOf(Display *display, Window root,
                                                 const std::optional<PrimaryCrtc> &primary)
    {
        if (!primary)
            return std::nullopt;
        const XRRCrtcInfo *crtc = primary->crtc.get();
        if (crtc->noutput > Configuration::MaxOutputs)
            return std::nullopt;
        const auto screen = rootSize(display, root);
        if (!screen)
            return std::nullopt;
        Configuration c;
        c.crtc = std::uint32_t(primary->output->crtc);
        c.mode = std::uint32_t(crtc->mode);
        c.x = crtc->x;
        c.y = crtc->y;
        c.rotation = crtc->rotation;
        c.outputCount = crtc->noutput;
        for (int i = 0; i < crtc->noutput; ++i)
            c.outputs[std::size_t(i)] = std::uint32_t(crtc->outputs[i]);
        // The server reports a panned CRTC at its panning area; the panning itself is asked
        // for apart.
        if (const PanningInfo p {
                XRRGetPanning(display, primary->resources.get(), primary->output->crtc) }) {
            c.panning = { int(p->left),        int(p->top),          int(p->width),
                          int(p->height),      int(p->track_left),   int(p->track_top),
                          int(p->track_width), int(p->track_height), p->border_left,
                          p->border_top,       p->border_right,      p->border_bottom };
        }
        c.screenWidth = screen->Width;
        c.screenHeight = screen->Height;
        const int number = DefaultScreen(display);
        c.screenWidthMM = millimetres(c.screenWidth, DisplayWidth(display, number),
                                      DisplayWidthMM(display, number));
        c.screenHeightMM = millimetres(c.screenHeight, DisplayHeight(display, number),
                                       DisplayHeightMM(display, number));
        return c;
    }

    std::optional<Configuration> readConfiguration(Display *display, Window root)
    {
        return configurationOf(display, root, primaryCrtc(display, root));
    }

    // What the server reads back of a configuration: all of it but the physical size, which
    // a connection knows only as it was when the connection was made.
    bool sameLayout(Configuration a, Configuration b)
    {
        a.screenWidthMM = b.screenWidthMM;
        a.screenHeightMM = b.screenHeightMM;
        return a == b;
    }

    // Puts a configuration back: the screen first grown to hold both the CRTC as it is and
    // as it will be, then the CRTC's mode, its panning, and the screen's own size, all inside
    // one server grab so that no client sees a half-made configuration.
    bool restore(Display *display, const Configuration &c)
    {
        ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        if (!hasRandR(display, 1, 3))
            return false;
        if (const auto now = readConfiguration(display, root); now && sameLayout(*now, c))
            return true;
        const Resources resources(XRRGetScreenResourcesCurrent(display, root));
        if (!resources)
            return false;
        const auto end = resources->modes + resources->nmode;
        const bool modeExists = std::any_of(resources->modes, end,
                                            [&](const XRRModeInfo &m) { return m.id == c.mode; });
        const auto before = rootSize(display, root);
        if (!modeExists || !before || c.outputCount < 0
            || c.outputCount > Configuration::MaxOutputs)
            return false;
        std::array<RROutput, Configuration::MaxOutputs> outputs {};
        std::copy_n(c.outputs.begin(), c.outputCount, outputs.begin());

        ServerGrab grab(display);
        const int grownWidth = std::max(before->Width, c.screenWidth);
        const int grownHeight = std::max(before->Height, c.screenHeight);
        if (grownWidth != before->Width || grownHeight != before->Height)
            setScreenSize(display, root, grownWidth, grownHeight);
        XRRSetCrtcConfig(display, resources.get(), c.crtc, CurrentTime, c.x, c.y, c.mode,
                         Rotation(c.rotation), outputs.data(), c.outputCount);
        // A server without panning may refuse even a request for none: only a change is asked.
        const PanningInfo current { XRRGetPanning(display, resources.get(), c.crtc) };
        const bool panned = c.panning.width > 0 || (current && current->width > 0);
        XRRPanning panning {};
        panning.timestamp = CurrentTime;
        panning.left = unsigned(c.panning.left);
        panning.top = unsigned(c.panning.top);
        panning.width = unsigned(c.panning.width);
        panning.height = unsigned(c.panning.height);
        panning.track_left = unsigned(c.panning.trackLeft);
        panning.track_top = unsigned(c.panning.trackTop);
        panning.track_width = unsigned(c.panning.trackWidth);
        panning.track_height = unsigned(c.panning.trackHeight);
        panning.border_left = c.panning.borderLeft;
        panning.border_top = c.panning.borderTop;
        panning.border_right = c.panning.borderRight;
        panning.border_bottom = c.panning.borderBottom;
        if (panned)
            XRRSetPanning(display, resources.get(), c.crtc, &panning);
        XRRSetScreenSize(display, root, c.screenWidth, c.screenHeight, c.screenWidthMM,
                         c.screenHeightMM);
        XSync(display, False);
        if (trap.hasErrors())
            return false;
        const auto after = readConfiguration(display, root);
        return after && sameLayout(*after, c);
    }

    Atom recordAtom(Display *display)
    {
        return XInternAtom(display, RecordAtomName, False);
    }

    Atom copyAtom(Display *display, int slot)
    {
        return XInternAtom(display, copyAtomName(slot).c_str(), False);
    }

    // Whether a copy other than the one whose window is own holds the display now. A copy's
    // slot may have gone with its window (another client destroyed it) and been taken by
    // the next copy: what counts is the owner, not the slot.
    bool anotherCopyRuns(Display *display, Window own)
    {
        for (int slot = 0; slot < CopySlots; ++slot) {
            const Window owner = XGetSelectionOwner(display, copyAtom(display, slot));
            if (owner != None && owner != own)
                return true;
        }
        return false;
    }

    // The saved configuration, or where its mode is gone or refused, a mode of the size found
    // (the output's preference, then the highest rate, decide among several).
    bool restoreOrFallBack(Display *display, const SavedDisplay &saved)
    {
        if (restore(display, saved.configuration))
            return true;
        return saved.foundWidth > 0 && saved.foundHeight > 0
            && switchCrtc(display, saved.foundWidth, saved.foundHeight) == Attempt::Made
            && hasSize(display, saved.foundWidth, saved.foundHeight);
    }

    // The end of one copy's hold: the last copy that holds the display puts it back and
    // removes the record; while another copy runs, the display stays as it is for it.
    bool endHold(Display *display, const SavedDisplay &saved)
    {
        ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        ServerGrab grab(display);
        if (anotherCopyRuns(display, saved.marker))
            return true;
        const bool restored = restoreOrFallBack(display, saved);
        XDeleteProperty(display, root, recordAtom(display));
        return restored;
    }

} // namespace

bool restoreConfiguration(Display *display, const SavedDisplay &saved)
{
    const bool restored = endHold(display, saved);
    ErrorTrap trap(display);
    XDestroyWindow(display, saved.marker);
    return restored;
}

bool restoreConfiguration(const std::string &name, const SavedDisplay &saved, bool programGone)
{
    Display *display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    if (programGone && saved.slot >= 0) {
        // The server clears the program's slot once it has taken in that the program's
        // connection closed. Waiting for that first, the watchers of two copies killed
        // together cannot both find the other copy still running: the later of the two
        // clears is seen by the watcher that waited for it, after the earlier one.
        const Atom atom = copyAtom(display, saved.slot);
        for (int waited = 0; waited < 1000; ++waited) {
            if (XGetSelectionOwner(display, atom) != saved.marker)
                break;
            usleep(1000);
        }
    }
    const bool restored = endHold(display, saved);
    XCloseDisplay(display);
    return restored;
}

SwitchResult switchMode(Display *display, int width, int height)
{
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

} // namespace X11Display
