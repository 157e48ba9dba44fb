// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xcbrandr.h: inside the display library, the primary output read over xcb with the requests
// of each step sent together: the look before Qt starts and the hold on Qt's connection both
// read it so. A caller sends what else it needs between the steps; its replies come in the
// same round trip.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace X11Display::Xcb {

struct FreeReply {
    void operator()(void *p) const { std::free(p); }
};
// A reply as xcb hands it out, freed with the C library's free; null where the request failed.
template<typename T> using Reply = std::unique_ptr<T, FreeReply>;

template<typename T> Reply<T> reply(T *p)
{
    return Reply<T>(p);
}

// The connection's screen by its number (as the display's name gives it); null where the
// server has no such screen.
xcb_screen_t *screenOf(xcb_connection_t *c, int number);

// The first step's requests: RandR's version, the current resources (RandR 1.3, which asks
// the server for no new probe of the outputs, on real hardware a second's work) and the output
// named primary.
struct PrimaryAsked {
    xcb_randr_query_version_cookie_t version;
    xcb_randr_get_screen_resources_current_cookie_t resources;
    xcb_randr_get_output_primary_cookie_t primary;
};
PrimaryAsked askPrimary(xcb_connection_t *c, xcb_window_t root);

// The outputs with their information, and which of them is the primary one: the output the
// server names primary, or else the first connected one that shows a picture.
struct Outputs {
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources;
    std::vector<Reply<xcb_randr_get_output_info_reply_t>> infos; // in the resources' order
    int primary = -1; // an index into infos; -1: no output shows a picture
    const xcb_randr_output_t *ids() const;
    xcb_randr_get_output_info_reply_t *primaryInfo() const
    {
        return primary >= 0 ? infos[std::size_t(primary)].get() : nullptr;
    }
};
// Takes the first step's replies and asks for every output's information: nothing where the
// server lacks RandR 1.3 or lists no resources.
std::optional<Outputs> takeOutputs(xcb_connection_t *c, const PrimaryAsked &asked);

// The CRTC that drives the primary output (its size and place), asked now.
xcb_randr_get_crtc_info_cookie_t askCrtc(xcb_connection_t *c, const Outputs &outputs);

} // namespace X11Display::Xcb
