// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// firstlook.cpp: the look at the X server before Qt starts: whether a display can be reached,
// and whether it is Xwayland with the size of its primary output. The requests of each step
// go out together, so the look takes four round trips at most.
#include "display.h"
#include "xcbrandr.h"

#include <memory>
#include <string_view>

namespace X11Display {

namespace {

    struct Disconnect {
        void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
    };

    // The connection of the look, kept until Qt has its own: a server that resets (or ends)
    // when its last client leaves would otherwise do so between the two, and Qt could not
    // connect.
    std::unique_ptr<xcb_connection_t, Disconnect> FirstLook;

    bool namedXwayland(xcb_randr_get_output_info_reply_t *info)
    {
        const auto *name = reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info));
        const std::string_view named(name,
                                     std::size_t(xcb_randr_get_output_info_name_length(info)));
        return named.starts_with("XWAYLAND");
    }

} // namespace

std::optional<ServerInfo> describeServer()
{
    int screenNumber = 0;
    FirstLook.reset(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t *c = FirstLook.get();
    if (!c || xcb_connection_has_error(c)) {
        FirstLook.reset();
        return std::nullopt;
    }
    ServerInfo info;
    const xcb_screen_t *screen = Xcb::screenOf(c, screenNumber);
    const xcb_window_t root = screen ? screen->root : xcb_window_t(XCB_NONE);
    // Xwayland announces itself by an extension of its own (since 23.1), and by the names of
    // its outputs, XWAYLAND0 and on.
    const auto xwaylandCookie = xcb_query_extension(c, 8, "XWAYLAND");
    const auto randrCookie = xcb_query_extension(c, 5, "RANDR");
    const auto xwayland = Xcb::reply(xcb_query_extension_reply(c, xwaylandCookie, nullptr));
    const auto randr = Xcb::reply(xcb_query_extension_reply(c, randrCookie, nullptr));
    if (root == XCB_NONE || !randr || !randr->present) {
        info.isXwayland = xwayland && xwayland->present;
        return info;
    }
    const auto outputs = Xcb::takeOutputs(c, Xcb::askPrimary(c, root));
    info.isXwayland = xwayland && xwayland->present;
    if (!outputs)
        return info;
    for (const auto &output : outputs->infos)
        info.isXwayland = info.isXwayland || (output && namedXwayland(output.get()));
    // Only Xwayland's output decides the windows' scale; elsewhere its round trip is saved.
    if (!info.isXwayland || !outputs->primaryInfo())
        return info;
    const auto crtc
        = Xcb::reply(xcb_randr_get_crtc_info_reply(c, Xcb::askCrtc(c, *outputs), nullptr));
    if (crtc)
        info.primaryOutput
            = TDisplaySize { int(crtc->width), int(crtc->height), int(crtc->x), int(crtc->y) };
    return info;
}

void endFirstLook()
{
    FirstLook.reset();
}

} // namespace X11Display
