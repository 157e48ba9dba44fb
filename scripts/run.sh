#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh: runs the crossword on the display at hand, or briefly on a private one with a screenshot.
set -u

program=${1:-build/crossword}

if [ -n "${DISPLAY:-}" ] && { xdpyinfo >/dev/null 2>&1 || xset q >/dev/null 2>&1; }; then
    exec "$program"
fi

echo "No X display can be reached, so the crossword runs for a few seconds" \
    "under a private virtual X server and saves a screenshot."

shot="$(dirname "$program")/screenshot.png"
tmp=$(mktemp -d)
xvfb=""
crossword=""

# shellcheck disable=SC2317 # run by the EXIT trap
stop() {
    # Only the two processes started here, by their PIDs.
    [ -n "$crossword" ] && kill -TERM "$crossword" 2>/dev/null && wait "$crossword" 2>/dev/null
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    crossword=""
    xvfb=""
    rm -rf "$tmp"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The server picks a free display and writes its number once it accepts connections.
Xvfb -screen 0 1024x768x24 -nolisten tcp -displayfd 3 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until grep -q . "$tmp/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "The virtual X server (Xvfb) did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
display=":$(head -n 1 "$tmp/display")"

DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" &
crossword=$!
sleep 4
if DISPLAY=$display import -window root "$shot"; then
    echo "Screenshot: $shot"
else
    echo "The screenshot could not be taken." >&2
fi
kill -TERM "$crossword" 2>/dev/null
wait "$crossword"
status=$?
crossword=""
exit "$status"
