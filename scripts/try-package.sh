#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# try-package.sh: installs crossword packages into a fresh Debian 12 system in a folder, one
# step after another, and after every step starts each crossword there from its menu entry
# on a private virtual X server.
#
# Usage (as root; a new system is fetched with debootstrap, a minute or two):
#   scripts/try-package.sh [-r FOLDER] [-o APT-OPTION]... STEP...
# A STEP is a package file to install (apt-get install ./FILE: a newer version of an
# installed crossword replaces it) or -NAME to remove the package NAME. Every step must end
# without an error or a conflict from dpkg; after it, every installed crossword's menu entry
# must start its own program, which must keep running and show a window. FOLDER is made with
# debootstrap unless it holds a system already; it is left in place, with a screenshot of
# each start in FOLDER/tmp/screens/.
#
#   sudo scripts/try-package.sh build-package/crossword_1.0.0_amd64.deb
set -eu

root=""
apt_options=""
while getopts r:o: option; do
    case $option in
        r) root=$OPTARG ;;
        o) apt_options="$apt_options $OPTARG" ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r FOLDER] [-o APT-OPTION]... STEP..." >&2; exit 2; }
[ -n "$root" ] || root=$(mktemp -d /tmp/crossword-bookworm.XXXXXX)

if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" apt-get update -q
mkdir -p "$root/tmp/screens"

tmp=$(mktemp -d)
xvfb=""
program=""
# shellcheck disable=SC2317 # run by stop_program and the EXIT trap
stop_program() {
    # Only the processes started here, by their PIDs.
    [ -n "$program" ] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
    program=""
}
# shellcheck disable=SC2317 # run by the EXIT trap
stop() {
    stop_program || true
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    xvfb=""
    rm -rf "$tmp"
}
trap stop EXIT

# The chroot shares the network namespace, so the server's abstract socket reaches it;
# -noreset keeps the server taking connections when one program has ended and the next starts.
Xvfb -screen 0 1024x768x24 -nolisten tcp -noreset -displayfd 3 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until grep -q . "$tmp/display" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
display=":$(head -n 1 "$tmp/display")"

# Starts one menu entry as a desktop would, and checks that its own program keeps running
# with a window of the entry's class.
start_entry() {
    entry=$1
    id=$(basename "$entry" .desktop)
    command=$(sed -n 's/^Exec=//p' "$entry")
    name=$(sed -n 's/^Name=//p' "$entry")
    wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
    # shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$display" \
        $command >"$tmp/program.log" 2>&1 &
    program=$!
    window=""
    tries=0
    while [ -z "$window" ] && [ "$tries" -lt 100 ]; do
        kill -0 "$program" 2>/dev/null || break
        window=$(DISPLAY=$display xdotool search --classname "$wmclass" 2>/dev/null | head -n 1 || true)
        tries=$((tries + 1))
        [ -n "$window" ] || sleep 0.1
    done
    if [ -z "$window" ] || ! kill -0 "$program" 2>/dev/null; then
        echo "FAILED: «$name» ($id): no window of class $wmclass, or the program ended:" >&2
        cat "$tmp/program.log" >&2
        exit 1
    fi
    exe=$(readlink "/proc/$program/exe")
    case $command in
        /*) expected=$root${command%% *} ;;
        *) expected=$root/usr/bin/${command%% *} ;;
    esac
    if [ "$exe" != "$expected" ]; then
        echo "FAILED: «$name» ($id) runs $exe, not $command" >&2
        exit 1
    fi
    # The board is painted a moment after its window appears.
    sleep 1
    DISPLAY=$display import -window root "$root/tmp/screens/$id.png"
    echo "  started «$name» from $id.desktop: $command, window class $wmclass"
    stop_program
}

step=0
for action in "$@"; do
    step=$((step + 1))
    case $action in
        -*)
            echo "Step $step: remove ${action#-}"
            # shellcheck disable=SC2086 # options, split
            chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q $apt_options \
                "${action#-}" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; exit 1; }
            ;;
        *)
            name=$(basename "$action")
            echo "Step $step: install $name"
            cp "$action" "$root/tmp/$name"
            # shellcheck disable=SC2086 # options, split
            chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $apt_options \
                "/tmp/$name" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; exit 1; }
            ;;
    esac
    grep -E '^(Unpacking|Removing|Setting up) crossword' "$tmp/apt.log" | sed 's/^/  /' || true
    if grep -Eiq 'conflict|trying to overwrite|dpkg: (error|warning)' "$tmp/apt.log"; then
        echo "FAILED: dpkg reports a conflict:" >&2
        cat "$tmp/apt.log" >&2
        exit 1
    fi
    chroot "$root" dpkg-query -W -f '  installed ${Package} ${Version}\n' 'crossword*' 2>/dev/null \
        | grep -v ' $' || true
    entries=$(ls "$root"/usr/share/applications/io.github.kwcrossword.*.desktop 2>/dev/null || true)
    echo "  $(echo "$entries" | grep -c . || true) menu entries"
    for entry in $entries; do
        start_entry "$entry"
    done
done
echo "Every step passed in $root; screenshots in $root/tmp/screens/"
