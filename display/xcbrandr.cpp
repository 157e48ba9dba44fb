// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xcbrandr.cpp: the primary output read over xcb, the requests of each step sent together.
#include "xcbrandr.h"

#include <optional>

namespace X11Display::Xcb {

namespace {

    // An output that is plugged in but switched off has no CRTC and does not count; nor does one
    // whose information request failed, which comes here as null.
    bool drives(const xcb_randr_get_output_info_reply_t *info)
    {
        return info && info->connection == XCB_RANDR_CONNECTION_CONNECTED && info->crtc != XCB_NONE;
    }

} // namespace

xcb_screen_t *screenOf(xcb_connection_t *c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // rem counts the screens left, the current one included: number 1 on a server with one screen
    // steps once, leaves rem at 0 and gives null.
    for (int i = 0; i < number && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

PrimaryAsked askPrimary(xcb_connection_t *c, xcb_window_t root)
{
    // Only sends, waiting for nothing. The caller makes sure first that the server has RandR,
    // since xcb shuts down a connection on a request of an absent extension.
    return { xcb_randr_query_version(c, 1, 3), xcb_randr_get_screen_resources_current(c, root),
             xcb_randr_get_output_primary(c, root) };
}

const xcb_randr_output_t *Outputs::ids() const
{
    return xcb_randr_get_screen_resources_current_outputs(resources.get());
}

std::optional<Outputs> takeOutputs(xcb_connection_t *c, const PrimaryAsked &asked)
{
    // All three replies are taken before any is judged, so that an early return leaves none
    // waiting in the connection.
    const auto version = reply(xcb_randr_query_version_reply(c, asked.version, nullptr));
    Outputs outputs;
    outputs.resources
        = reply(xcb_randr_get_screen_resources_current_reply(c, asked.resources, nullptr));
    const auto primary = reply(xcb_randr_get_output_primary_reply(c, asked.primary, nullptr));
    if (!version || version->major_version < 1
        || (version->major_version == 1 && version->minor_version < 3) || !outputs.resources)
        return std::nullopt;
    const xcb_randr_output_t *ids = outputs.ids();
    const int count
        = xcb_randr_get_screen_resources_current_outputs_length(outputs.resources.get());
    std::vector<xcb_randr_get_output_info_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.push_back(
            xcb_randr_get_output_info(c, ids[i], outputs.resources->config_timestamp));
    // A failed reply is kept as null, so that infos[i] still belongs to ids[i].
    for (const auto &cookie : cookies)
        outputs.infos.push_back(reply(xcb_randr_get_output_info_reply(c, cookie, nullptr)));
    for (int i = 0; i < count && primary; ++i) {
        if (ids[i] == primary->output && drives(outputs.infos[std::size_t(i)].get()))
            outputs.primary = i;
    }
    // Reached with primary still -1 when the server names no output or one that is dark: with
    // output 0 named but off and output 1 lit, the result is 1.
    for (int i = 0; outputs.primary < 0 && i < count; ++i) {
        if (drives(outputs.infos[std::size_t(i)].get()))
            outputs.primary = i;
    }
    return outputs;
}

xcb_randr_get_crtc_info_cookie_t askCrtc(xcb_connection_t *c, const Outputs &outputs)
{
    // Needs a primary output: with primary at -1, primaryInfo() is null, so callers test it first.
    return xcb_randr_get_crtc_info(c, outputs.primaryInfo()->crtc,
                                   outputs.resources->config_timestamp);
}

} // namespace X11Display::Xcb
