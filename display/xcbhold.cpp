// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xcbhold.cpp: the screen's size and the display's hold at the start, over xcb: the record on
// the root window, the configuration found and the copy's selection, each step's requests
// sent together. Errors come with the replies, or are asked for by cookie: none reaches the
// toolkit's event queue.
#include "xcbhold.h"

#include "xcbrandr.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace X11Display {

namespace {

    using Xcb::reply;
    using Xcb::screenOf;

    bool hasRandR(xcb_connection_t *c)
    {
        const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
        return randr && randr->present;
    }

    // The outputs and the primary output's CRTC read in the steps after the first
    // (askPrimary's), with its panning where asked for; no CRTC where no output shows a
    // picture or the server lacks RandR 1.3.
    struct PrimaryCrtc {
        std::optional<Xcb::Outputs> outputs;
        Xcb::Reply<xcb_randr_get_crtc_info_reply_t> crtc;
        Xcb::Reply<xcb_randr_get_panning_reply_t> panning;

        const xcb_randr_get_screen_resources_current_reply_t *resources() const
        {
            return outputs ? outputs->resources.get() : nullptr;
        }
    };

    PrimaryCrtc takePrimaryCrtc(xcb_connection_t *c, const Xcb::PrimaryAsked &asked,
                                bool withPanning)
    {
        PrimaryCrtc primary { Xcb::takeOutputs(c, asked), {}, {} };
        if (!primary.outputs || !primary.outputs->primaryInfo())
            return primary;
        const auto crtcCookie = Xcb::askCrtc(c, *primary.outputs);
        xcb_randr_get_panning_cookie_t panningCookie {};
        if (withPanning)
            panningCookie = xcb_randr_get_panning(c, primary.outputs->primaryInfo()->crtc);
        primary.crtc = reply(xcb_randr_get_crtc_info_reply(c, crtcCookie, nullptr));
        if (withPanning)
            primary.panning = reply(xcb_randr_get_panning_reply(c, panningCookie, nullptr));
        return primary;
    }

    std::optional<TDisplaySize> sizeOf(const PrimaryCrtc &primary,
                                       const xcb_get_geometry_reply_t *root)
    {
        if (const xcb_randr_get_crtc_info_reply_t *crtc = primary.crtc.get())
            return TDisplaySize { int(crtc->width), int(crtc->height), int(crtc->x), int(crtc->y) };
        if (root)
            return TDisplaySize { int(root->width), int(root->height) };
        return std::nullopt;
    }

    // The configuration of the primary output's CRTC and of the screen; nothing when the CRTC
    // drives more outputs than a configuration holds.
    std::optional<Configuration> configurationOf(const xcb_screen_t *screen,
                                                 const PrimaryCrtc &primary,
                                                 const xcb_get_geometry_reply_t *root)
    {
        const xcb_randr_get_crtc_info_reply_t *crtc = primary.crtc.get();
        if (!crtc || !root)
            return std::nullopt;
        const int outputCount = xcb_randr_get_crtc_info_outputs_length(crtc);
        if (outputCount > Configuration::MaxOutputs)
            return std::nullopt;
        Configuration conf;
        conf.crtc = primary.outputs->primaryInfo()->crtc;
        conf.mode = crtc->mode;
        conf.x = crtc->x;
        conf.y = crtc->y;
        conf.rotation = crtc->rotation;
        conf.outputCount = outputCount;
        std::copy_n(xcb_randr_get_crtc_info_outputs(crtc), outputCount, conf.outputs.begin());
        // The server reports a panned CRTC at its panning area; the panning itself is asked
        // for apart.
        if (const xcb_randr_get_panning_reply_t *p = primary.panning.get()) {
            conf.panning = { p->left,        p->top,        p->width,        p->height,
                             p->track_left,  p->track_top,  p->track_width,  p->track_height,
                             p->border_left, p->border_top, p->border_right, p->border_bottom };
        }
        conf.screenWidth = root->width;
        conf.screenHeight = root->height;
        conf.screenWidthMM
            = millimetres(conf.screenWidth, screen->width_in_pixels, screen->width_in_millimeters);
        conf.screenHeightMM = millimetres(conf.screenHeight, screen->height_in_pixels,
                                          screen->height_in_millimeters);
        return conf;
    }

    // The record of the configuration that the first switching copy found: on the root
    // window, as 32-bit integers behind a version number. Beside the configuration it holds
    // the size that the copies switched to (a record whose copies are all gone is still worth
    // returning to while the display stands at that size) and the size of the mode found (a
    // mode of that size stands in for the saved one where that one is gone).
    constexpr std::uint32_t RecordVersion = 2;
    constexpr int RecordLength = 35;

    std::array<std::uint32_t, RecordLength> encode(const SavedDisplay &saved)
    {
        const Configuration &c = saved.configuration;
        const Configuration::Panning &p = c.panning;
        const auto u32 = [](std::int32_t value) {
            return std::uint32_t(value);
        };
        std::array<std::uint32_t, RecordLength> values {
            RecordVersion,
            u32(saved.switchedWidth),
            u32(saved.switchedHeight),
            c.crtc,
            c.mode,
            u32(c.x),
            u32(c.y),
            c.rotation,
            u32(c.outputCount),
        };
        std::copy(c.outputs.begin(), c.outputs.end(), values.begin() + 9);
        const std::int32_t rest[] = { p.left,           p.top,
                                      p.width,          p.height,
                                      p.trackLeft,      p.trackTop,
                                      p.trackWidth,     p.trackHeight,
                                      p.borderLeft,     p.borderTop,
                                      p.borderRight,    p.borderBottom,
                                      c.screenWidth,    c.screenHeight,
                                      c.screenWidthMM,  c.screenHeightMM,
                                      saved.foundWidth, saved.foundHeight };
        std::transform(std::begin(rest), std::end(rest), values.begin() + 17, u32);
        return values;
    }

    SavedDisplay decode(const std::uint32_t *v)
    {
        const auto i32 = [](std::uint32_t value) {
            return std::int32_t(value);
        };
        SavedDisplay saved;
        saved.switchedWidth = i32(v[1]);
        saved.switchedHeight = i32(v[2]);
        Configuration &c = saved.configuration;
        c.crtc = v[3];
        c.mode = v[4];
        c.x = i32(v[5]);
        c.y = i32(v[6]);
        c.rotation = v[7];
        c.outputCount = i32(v[8]);
        std::copy_n(v + 9, Configuration::MaxOutputs, c.outputs.begin());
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
    std::string misfit(const xcb_randr_get_screen_resources_current_reply_t *resources,
                       const xcb_randr_get_screen_size_range_reply_t *range,
                       const SavedDisplay &saved)
    {
        const Configuration &c = saved.configuration;
        if (!resources || !range)
            return "the server lists no CRTCs";
        const auto hex = [](std::uint32_t id) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%x", id);
            return std::string(text);
        };
        const auto has = [](const std::uint32_t *ids, int count, std::uint32_t id) {
            return std::find(ids, ids + std::max(count, 0), id) != ids + std::max(count, 0);
        };
        if (!has(xcb_randr_get_screen_resources_current_crtcs(resources),
                 xcb_randr_get_screen_resources_current_crtcs_length(resources), c.crtc))
            return "its CRTC " + hex(c.crtc) + " is not the server's";
        const xcb_randr_mode_info_t *modes
            = xcb_randr_get_screen_resources_current_modes(resources);
        const auto modesEnd
            = modes + xcb_randr_get_screen_resources_current_modes_length(resources);
        if (std::none_of(modes, modesEnd,
                         [&](const xcb_randr_mode_info_t &m) { return m.id == c.mode; }))
            return "its mode " + hex(c.mode) + " is not the server's";
        if (c.outputCount < 1 || c.outputCount > Configuration::MaxOutputs)
            return "it names " + std::to_string(c.outputCount) + " outputs";
        for (int k = 0; k < c.outputCount; ++k) {
            if (!has(xcb_randr_get_screen_resources_current_outputs(resources),
                     xcb_randr_get_screen_resources_current_outputs_length(resources),
                     c.outputs[std::size_t(k)]))
                return "its output " + hex(c.outputs[std::size_t(k)]) + " is not the server's";
        }
        const std::uint32_t turns = c.rotation & 0xF;
        if ((turns & (turns - 1)) != 0 || turns == 0 || (c.rotation & ~0x3Fu) != 0)
            return "its rotation " + hex(c.rotation) + " is none";
        const int maxWidth = range->max_width, maxHeight = range->max_height;
        const auto within = [](std::int32_t value, int low, int high) {
            return value >= low && value <= high;
        };
        if (!within(c.screenWidth, range->min_width, maxWidth)
            || !within(c.screenHeight, range->min_height, maxHeight) || c.screenWidthMM < 0
            || c.screenHeightMM < 0)
            return "its screen of " + std::to_string(c.screenWidth) + " x "
                + std::to_string(c.screenHeight) + " is beyond the server's sizes";
        const Configuration::Panning &p = c.panning;
        for (const std::int32_t value : { c.x, c.y, p.left, p.top, p.width, p.height, p.trackLeft,
                                          p.trackTop, p.trackWidth, p.trackHeight }) {
            if (!within(value, 0, std::max(maxWidth, maxHeight)))
                return "its position or panning is beyond the server's sizes";
        }
        for (const std::int32_t value :
             { saved.switchedWidth, saved.switchedHeight, saved.foundWidth, saved.foundHeight }) {
            if (!within(value, 1, std::max(maxWidth, maxHeight)))
                return "its sizes are beyond the server's";
        }
        return {};
    }

    // The record that the property holds, if it is one that fits the server; one that does
    // not is said on standard error and taken for none.
    std::optional<SavedDisplay>
    recordIn(const xcb_get_property_reply_t *property,
             const xcb_randr_get_screen_resources_current_reply_t *resources,
             const xcb_randr_get_screen_size_range_reply_t *range)
    {
        if (!property || property->type == XCB_NONE)
            return std::nullopt;
        const auto *values = static_cast<const std::uint32_t *>(
            xcb_get_property_value(const_cast<xcb_get_property_reply_t *>(property)));
        std::string why;
        std::optional<SavedDisplay> saved;
        if (property->type != XCB_ATOM_CARDINAL || property->format != 32
            || property->value_len != RecordLength)
            why = "it is no record of this kind";
        else if (values[0] != RecordVersion)
            why = "it is of version " + std::to_string(std::int32_t(values[0]));
        else if (saved = decode(values); (why = misfit(resources, range, *saved)).empty())
            return saved;
        std::fprintf(stderr,
                     "crossword: the display's record on the root window does not fit this X "
                     "server (%s); it is ignored\n",
                     why.c_str());
        return std::nullopt;
    }

    // The atoms of the record and of the copies' slots; interned once, as they never change.
    struct Atoms {
        xcb_atom_t record = XCB_NONE;
        std::array<xcb_atom_t, CopySlots> slots {};
    };

    std::optional<Atoms> internAtoms(xcb_connection_t *c)
    {
        static std::optional<Atoms> interned;
        if (interned)
            return interned;
        const auto intern = [c](const std::string &name) {
            return xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data());
        };
        const auto recordCookie = intern(RecordAtomName);
        std::array<xcb_intern_atom_cookie_t, CopySlots> slotCookies;
        for (int slot = 0; slot < CopySlots; ++slot)
            slotCookies[std::size_t(slot)] = intern(copyAtomName(slot));
        Atoms atoms;
        bool all = true;
        const auto take = [&](xcb_intern_atom_cookie_t cookie) {
            const auto r = reply(xcb_intern_atom_reply(c, cookie, nullptr));
            all = all && r;
            return r ? r->atom : xcb_atom_t(XCB_NONE);
        };
        atoms.record = take(recordCookie);
        for (int slot = 0; slot < CopySlots; ++slot)
            atoms.slots[std::size_t(slot)] = take(slotCookies[std::size_t(slot)]);
        if (all)
            interned = atoms;
        return interned;
    }

    // A server grab for as long as it lives, so that no other client sees or changes the
    // display half-way through.
    class Grab {
    public:
        explicit Grab(xcb_connection_t *c)
            : m_c(c)
        {
            xcb_grab_server(m_c);
        }
        ~Grab()
        {
            xcb_ungrab_server(m_c);
            xcb_flush(m_c);
        }
        Grab(const Grab &) = delete;
        Grab &operator=(const Grab &) = delete;

    private:
        xcb_connection_t *m_c;
    };

    bool succeeded(xcb_connection_t *c, xcb_void_cookie_t cookie)
    {
        const Xcb::Reply<xcb_generic_error_t> error { xcb_request_check(c, cookie) };
        return !error;
    }

} // namespace

std::optional<TDisplaySize> currentSize(xcb_connection_t *c, int screenNumber)
{
    const xcb_screen_t *screen = screenOf(c, screenNumber);
    if (!screen)
        return std::nullopt;
    const xcb_window_t root = screen->root;
    const auto geometryCookie = xcb_get_geometry(c, root);
    PrimaryCrtc primary;
    if (hasRandR(c))
        primary = takePrimaryCrtc(c, Xcb::askPrimary(c, root), false);
    const auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    return sizeOf(primary, geometry.get());
}

std::optional<SavedDisplay> saveConfiguration(xcb_connection_t *c, int screenNumber,
                                              int switchedWidth, int switchedHeight)
{
    const xcb_screen_t *screen = screenOf(c, screenNumber);
    if (!screen || !hasRandR(c))
        return std::nullopt;
    const auto atoms = internAtoms(c);
    if (!atoms)
        return std::nullopt;
    const xcb_window_t root = screen->root;
    std::optional<SavedDisplay> saved;
    // Inside one grab, so that two copies starting together do not both take themselves for
    // the first.
    const Grab grab(c);
    const auto recordCookie = xcb_get_property(c, 0, root, atoms->record, XCB_GET_PROPERTY_TYPE_ANY,
                                               0, RecordLength + 1);
    std::array<xcb_get_selection_owner_cookie_t, CopySlots> ownerCookies;
    for (int slot = 0; slot < CopySlots; ++slot)
        ownerCookies[std::size_t(slot)]
            = xcb_get_selection_owner(c, atoms->slots[std::size_t(slot)]);
    const auto geometryCookie = xcb_get_geometry(c, root);
    const auto rangeCookie = xcb_randr_get_screen_size_range(c, root);
    const auto asked = Xcb::askPrimary(c, root);
    // The configuration and the size from one reading of the primary output.
    const auto primary = takePrimaryCrtc(c, asked, true);
    const auto property = reply(xcb_get_property_reply(c, recordCookie, nullptr));
    std::array<xcb_window_t, CopySlots> owners {};
    for (int slot = 0; slot < CopySlots; ++slot) {
        const auto owner
            = reply(xcb_get_selection_owner_reply(c, ownerCookies[std::size_t(slot)], nullptr));
        owners[std::size_t(slot)] = owner ? owner->owner : xcb_window_t(XCB_NONE);
    }
    const auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const auto range = reply(xcb_randr_get_screen_size_range_reply(c, rangeCookie, nullptr));
    const auto record = recordIn(property.get(), primary.resources(), range.get());
    const auto current = configurationOf(screen, primary, geometry.get());
    const auto size = sizeOf(primary, geometry.get());
    const bool anotherCopyRuns = std::any_of(owners.begin(), owners.end(),
                                             [](xcb_window_t owner) { return owner != XCB_NONE; });
    std::optional<xcb_void_cookie_t> written;
    if (record && anotherCopyRuns) {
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
        written = xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, atoms->record,
                                              XCB_ATOM_CARDINAL, 32, RecordLength, values.data());
    }
    if (!saved)
        return saved;
    // An input-only window that is never mapped owns the copy's slot, the first free one: it
    // lives exactly as long as this process's connection.
    const xcb_window_t marker = xcb_generate_id(c);
    const auto made
        = xcb_create_window_checked(c, 0, marker, root, -1, -1, 1, 1, 0,
                                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    saved->marker = marker;
    const auto vacant = std::find(owners.begin(), owners.end(), xcb_window_t(XCB_NONE));
    if (vacant != owners.end()) {
        const int slot = int(vacant - owners.begin());
        const xcb_atom_t atom = atoms->slots[std::size_t(slot)];
        xcb_set_selection_owner(c, marker, atom, XCB_CURRENT_TIME);
        const auto owner
            = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr));
        if (owner && owner->owner == marker)
            saved->slot = slot;
    }
    // The reply above came after the server took in these requests: taking their errors (a
    // record refused is simply not there for the next copy) waits for nothing more.
    if (written)
        succeeded(c, *written);
    if (!succeeded(c, made))
        saved->slot = -1;
    return saved;
}

} // namespace X11Display
