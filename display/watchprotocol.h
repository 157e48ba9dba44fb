// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// watchprotocol.h: what the program and its display watcher say to each other over the
// watcher's socket: the messages and the descriptor the socket has in the watcher.
#pragma once

#include "x11display.h"

#include <climits>
#include <cstdint>
#include <type_traits>

namespace DisplayWatcher {

// The watcher's executable, beside the program's own; its process has that name, which holds
// no word of the program's.
constexpr char WatcherName[] = "display-watch";
// The descriptor of the socket in the watcher.
constexpr int WatcherSocket = 3;

// One message is sent whole and read whole: the socket (SOCK_SEQPACKET) keeps message
// boundaries. The watcher never writes.
struct Message {
    enum Kind : std::uint32_t {
        Hold = 1, // put back saved on displayName when the program ends
        Release = 2, // the program has put the display back itself
        EndNow = 3, // the program ends at once: restore what is held now, then end
    };
    Kind kind = Hold;
    char displayName[256] {};
    X11Display::SavedDisplay saved;
};
static_assert(std::is_trivially_copyable_v<Message> && sizeof(Message) <= PIPE_BUF);

} // namespace DisplayWatcher
