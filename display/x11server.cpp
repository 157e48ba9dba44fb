// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// x11server.cpp: the screen size, the mode switch and the saved configuration, asked of the X
// server over XRandR on a connection given.
#include "x11server.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

    // The record of the configuration that the first switching copy found: on the root
    // window, as 32-bit integers behind a version number. Beside the configuration it holds
    // the size that the copies switched to (a record whose copies are all gone is still worth
    // returning to while the display stands at that size) and the size of the mode found (a
    // mode of that size stands in for the saved one where that one is gone).
    constexpr long RecordVersion = 2;
    constexpr int RecordLength = 35;

    Atom recordAtom(Display *display)
    {
        return XInternAtom(display, "_CROSSWORD_SAVED_DISPLAY", False);
    }

    std::array<long, RecordLength> encode(const SavedDisplay &saved)
    {
        const Configuration &c = saved.configuration;
        const Configuration::Panning &p = c.panning;
        std::array<long, RecordLength> values {
            RecordVersion, saved.switchedWidth, saved.switchedHeight, long(c.crtc), long(c.mode),
            c.x,           c.y,                 long(c.rotation),     c.outputCount,
        };
        std::copy(c.outputs.begin(), c.outputs.end(), values.begin() + 9);
        const long rest[] = { p.left,          p.top,          p.width,          p.height,
                              p.trackLeft,     p.trackTop,     p.trackWidth,     p.trackHeight,
                              p.borderLeft,    p.borderTop,    p.borderRight,    p.borderBottom,
                              c.screenWidth,   c.screenHeight, c.screenWidthMM,  c.screenHeightMM,
                              saved.foundWidth, saved.foundHeight };
        std::copy(std::begin(rest), std::end(rest), values.begin() + 17);
        return values;
    }

    // Format-32 property data comes as longs; each holds one 32-bit value.
    SavedDisplay decode(const long *v)
    {
        const auto i32 = [](long value) {
            return std::int32_t(std::uint32_t(value));
        };
        SavedDisplay saved;
        saved.switchedWidth = i32(v[1]);
        saved.switchedHeight = i32(v[2]);
        Configuration &c = saved.configuration;
        c.crtc = std::uint32_t(v[3]);
        c.mode = std::uint32_t(v[4]);
        c.x = i32(v[5]);
        c.y = i32(v[6]);
        c.rotation = std::uint32_t(v[7]);
        c.outputCount = i32(v[8]);
        for (int k = 0; k < Configuration::MaxOutputs; ++k)
            c.outputs[std::size_t(k)] = std::uint32_t(v[9 + k]);
        c.panning = { i32(v[17]), i32(v[18]), i32(v[19]), i32(v[20]), i32(v[21]), i32(v[22]),
                      i32(v[23]), i32(v[24]), i32(v[25]), i32(v[26]), i32(v[27]), i32(v[28]) };
        c.screenWidth = i32(v[29]);
        c.screenHeight = i32(v[30]);
        c.screenWidthMM = i32(v[31]);
        c.screenHeightMM = i32(v[32]);
        saved.foundWidth = i32(v[33]);
        saved.foundHeight = i32(v[34]);
        return saved;
    }

    // Why a record does not fit this server: what any copy of the program writes names the
    // server's own CRTC, mode and outputs, a known rotation and sizes that the server can
    // take. Another client may have written anything there. Empty when it fits.
    std::string misfit(Display *display, Window root, const SavedDisplay &saved)
    {
        const Configuration &c = saved.configuration;
        const Resources resources(XRRGetScreenResourcesCurrent(display, root));
        if (!resources)
            return "the server lists no CRTCs";
        const auto hex = [](std::uint32_t id) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%x", id);
            return std::string(text);
        };
        const auto has = [](const auto *ids, int count, std::uint32_t id) {
            return std::find(ids, ids + std::max(count, 0), id) != ids + std::max(count, 0);
        };
        if (!has(resources->crtcs, resources->ncrtc, c.crtc))
            return "its CRTC " + hex(c.crtc) + " is not the server's";
        const auto modesEnd = resources->modes + resources->nmode;
        if (std::none_of(resources->modes, modesEnd,
                         [&](const XRRModeInfo &m) { return m.id == c.mode; }))
            return "its mode " + hex(c.mode) + " is not the server's";
        if (c.outputCount < 1 || c.outputCount > Configuration::MaxOutputs)
            return "it names " + std::to_string(c.outputCount) + " outputs";
        for (int k = 0; k < c.outputCount; ++k) {
            if (!has(resources->outputs, resources->noutput, c.outputs[std::size_t(k)]))
                return "its output " + hex(c.outputs[std::size_t(k)]) + " is not the server's";
        }
        const std::uint32_t turns = c.rotation & 0xF;
        if ((turns & (turns - 1)) != 0 || turns == 0 || (c.rotation & ~0x3Fu) != 0)
            return "its rotation " + hex(c.rotation) + " is none";
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight);
        const auto within = [](std::int32_t value, int low, int high) {
            return value >= low && value <= high;
        };
        if (!within(c.screenWidth, minWidth, maxWidth)
            || !within(c.screenHeight, minHeight, maxHeight) || c.screenWidthMM < 0
            || c.screenHeightMM < 0)
            return "its screen of " + std::to_string(c.screenWidth) + " x "
                + std::to_string(c.screenHeight) + " is beyond the server's sizes";
        const Configuration::Panning &p = c.panning;
        for (const std::int32_t value : { c.x, c.y, p.left, p.top, p.width, p.height, p.trackLeft,
                                          p.trackTop, p.trackWidth, p.trackHeight }) {
            if (!within(value, 0, std::max(maxWidth, maxHeight)))
                return "its position or panning is beyond the server's sizes";
        }
        for (const std::int32_t value : { saved.switchedWidth, saved.switchedHeight,
                                          saved.foundWidth, saved.foundHeight }) {
            if (!within(value, 1, std::max(maxWidth, maxHeight)))
                return "its sizes are beyond the server's";
        }
        return {};
    }

    // The record on the root window, if there is one that fits the server; one that does not
    // is said on standard error and taken for none.
    std::optional<SavedDisplay> readRecord(Display *display, Window root)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *raw = nullptr;
        if (XGetWindowProperty(display, root, recordAtom(display), 0, RecordLength + 1, False,
                               AnyPropertyType, &type, &format, &count, &after, &raw)
            != Success)
            return std::nullopt;
        const PropertyData data(raw);
        if (type == None)
            return std::nullopt;
        const auto *values = reinterpret_cast<const long *>(data.get());
        std::string why;
        std::optional<SavedDisplay> saved;
        if (type != XA_CARDINAL || format != 32 || !data || count != RecordLength)
            why = "it is no record of this kind";
        else if (values[0] != RecordVersion)
            why = "it is of version " + std::to_string(values[0]);
        else if (saved = decode(values); (why = misfit(display, root, *saved)).empty())
            return saved;
        std::fprintf(stderr,
                     "crossword: the display's record on the root window does not fit this X "
                     "server (%s); it is ignored\n",
                     why.c_str());
        return std::nullopt;
    }

    // A running copy that holds the display owns one of these selections with a window of
    // its connection. The server clears a selection when its owner's connection closes,
    // however the copy ended, and no other client comes to own one by chance (a window id,
    // by contrast, is handed out again to the next client).
    constexpr int CopySlots = 16;

    Atom copyAtom(Display *display, int slot)
    {
        const std::string name = "_CROSSWORD_DISPLAY_COPY_" + std::to_string(slot);
        return XInternAtom(display, name.c_str(), False);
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

    // Takes the first free slot for marker; -1 when every slot is taken.
    int takeSlot(Display *display, Window marker)
    {
        for (int slot = 0; slot < CopySlots; ++slot) {
            const Atom atom = copyAtom(display, slot);
            if (XGetSelectionOwner(display, atom) != None)
                continue;
            XSetSelectionOwner(display, atom, marker, CurrentTime);
            if (XGetSelectionOwner(display, atom) == marker)
                return slot;
        }
        return -1;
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

std::optional<SavedDisplay> saveConfiguration(Display *display, int switchedWidth,
                                              int switchedHeight)
{
    ErrorTrap trap(display);
    const Window root = DefaultRootWindow(display);
    std::optional<SavedDisplay> saved;
    // Inside one grab, so that two copies starting together do not both take themselves for
    // the first.
    ServerGrab grab(display);
    const auto record = readRecord(display, root);
    // The configuration and the size from one reading of the primary output.
    const auto primary = primaryCrtc(display, root);
    const auto current = configurationOf(display, root, primary);
    const auto size = primary ? std::optional(TDisplaySize { int(primary->crtc->width),
                                                             int(primary->crtc->height),
                                                             int(primary->crtc->x),
                                                             int(primary->crtc->y) })
                              : rootSize(display, root);
    if (record && anotherCopyRuns(display, None)) {
        // A running copy switched: its record holds what the display was before.
        saved = record;
    } else if (record && size && size->Width == record->switchedWidth
               && size->Height == record->switchedHeight) {
        // Every copy that switched is gone, killed with its watcher, and the display still
        // stands as they left it: what they found is still what to return to.
        saved = record;
    } else if (current && size) {
        saved = SavedDisplay {};
        saved->configuration = *current;
        saved->foundWidth = size->Width;
        saved->foundHeight = size->Height;
        saved->switchedWidth = switchedWidth;
        saved->switchedHeight = switchedHeight;
        const auto values = encode(*saved);
        XChangeProperty(display, root, recordAtom(display), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(values.data()), RecordLength);
    }
    if (saved) {
        // An input-only window that is never mapped owns the copy's slot: it lives exactly as
        // long as this process's connection.
        XSetWindowAttributes attributes {};
        saved->marker = std::uint32_t(XCreateWindow(display, root, -1, -1, 1, 1, 0, 0,
                                                    InputOnly, CopyFromParent, 0, &attributes));
        saved->slot = takeSlot(display, saved->marker);
    }
    return saved;
}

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
