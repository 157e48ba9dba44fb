// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// firstlook.cpp: the look at the X server before Qt starts: whether a display can be reached,
// and whether it is Xwayland with the size of its primary output. The requests of each step
// go out together, so the look takes four round trips at most.
#include "display.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace X11Display {

namespace {

    struct Disconnect {
        void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
    };

    // The connection of the look, kept until Qt has its own: a server that resets (or ends)
    // when its last client leaves would otherwise do so between the two, and Qt could not
    // connect.
    std::unique_ptr<xcb_connection_t, Disconnect> FirstLook;

    // A reply, freed with the C library's free as xcb hands it out.
    template<typename T> struct Reply {
        struct Free {
            void operator()(T *p) const { std::free(p); }
        };
        std::unique_ptr<T, Free> value;
        explicit Reply(T *p) : value(p) { }
        T *operator->() const { return value.get(); }
        explicit operator bool() const { return bool(value); }
    };

    template<typename T> Reply<T> reply(T *p)
    {
        return Reply<T>(p);
    }

    xcb_window_t rootOf(xcb_connection_t *c, int screenNumber)
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        return it.rem > 0 ? it.data->root : XCB_NONE;
    }

    bool namedXwayland(xcb_randr_get_output_info_reply_t *info)
    {
        const auto *name = reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info));
        const std::string_view named(name, std::size_t(xcb_randr_get_output_info_name_length(info)));
        return named.starts_with("XWAYLAND");
    }

    bool drives(xcb_randr_get_output_info_reply_t *info)
    {
        return info->connection == XCB_RANDR_CONNECTION_CONNECTED && info->crtc != XCB_NONE;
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
    const xcb_window_t root = rootOf(c, screenNumber);
    // Xwayland announces itself by an extension of its own (since 23.1), and by the names of
    // its outputs, XWAYLAND0 and on; the current resources (RandR 1.3) ask the server for no
    // new probe of the outputs, which on real hardware can take a second.
    const auto xwaylandCookie = xcb_query_extension(c, 8, "XWAYLAND");
    const auto randrCookie = xcb_query_extension(c, 5, "RANDR");
    const auto xwayland = reply(xcb_query_extension_reply(c, xwaylandCookie, nullptr));
    const auto randr = reply(xcb_query_extension_reply(c, randrCookie, nullptr));
    if (root == XCB_NONE || !randr || !randr->present) {
        info.isXwayland = xwayland && xwayland->present;
        return info;
    }
    const auto versionCookie = xcb_randr_query_version(c, 1, 3);
    const auto resourcesCookie = xcb_randr_get_screen_resources_current(c, root);
    const auto primaryCookie = xcb_randr_get_output_primary(c, root);
    const auto version = reply(xcb_randr_query_version_reply(c, versionCookie, nullptr));
    const auto resources
        = reply(xcb_randr_get_screen_resources_current_reply(c, resourcesCookie, nullptr));
    const auto primary = reply(xcb_randr_get_output_primary_reply(c, primaryCookie, nullptr));
    if (!version || version->major_version < 1
        || (version->major_version == 1 && version->minor_version < 3) || !resources) {
        info.isXwayland = xwayland && xwayland->present;
        return info;
    }
    const xcb_randr_output_t *outputs
        = xcb_randr_get_screen_resources_current_outputs(resources.value.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.value.get());
    std::vector<xcb_randr_get_output_info_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.push_back(
            xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp));
    std::vector<Reply<xcb_randr_get_output_info_reply_t>> infos;
    for (const auto &cookie : cookies)
        infos.push_back(reply(xcb_randr_get_output_info_reply(c, cookie, nullptr)));
    info.isXwayland = xwayland && xwayland->present;
    for (const auto &output : infos)
        info.isXwayland = info.isXwayland || (output && namedXwayland(output.value.get()));
    // Only Xwayland's output decides the windows' scale; elsewhere its round trip is saved.
    if (!info.isXwayland)
        return info;
    // The output the server names primary, or else the first connected one that shows a
    // picture.
    xcb_randr_get_output_info_reply_t *shown = nullptr;
    for (int i = 0; i < count && primary; ++i) {
        if (outputs[i] == primary->output && infos[std::size_t(i)]
            && drives(infos[std::size_t(i)].value.get()))
            shown = infos[std::size_t(i)].value.get();
    }
    for (std::size_t i = 0; !shown && i < infos.size(); ++i) {
        if (infos[i] && drives(infos[i].value.get()))
            shown = infos[i].value.get();
    }
    if (!shown)
        return info;
    const auto crtc = reply(xcb_randr_get_crtc_info_reply(
        c, xcb_randr_get_crtc_info(c, shown->crtc, resources->config_timestamp), nullptr));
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
