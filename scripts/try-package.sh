#!/bin/sh
# try-package.sh: installs the Debian package into a fresh Debian 12 system in a folder and
# starts the crossword there from its menu entry, on a private virtual X server.
#
# Usage (as root; fetches a base system, a minute or two):
#   scripts/try-package.sh build-package/crossword_1.0.0_amd64.deb [FOLDER] [APT-OPTION...]
# FOLDER is made with debootstrap unless it holds a system already; it is left in place.
# APT-OPTIONs go to apt-get install, e.g. --no-install-recommends.
set -eu

deb=$1
root=${2:-}
[ $# -ge 2 ] && shift 2 || shift 1
[ -n "$root" ] || root=$(mktemp -d /tmp/crossword-bookworm.XXXXXX)

if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
name=$(basename "$deb")
cp "$deb" "$root/tmp/$name"
chroot "$root" apt-get update -q
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" "/tmp/$name"

entry=$(ls "$root"/usr/share/applications/*.desktop)
command=$(sed -n 's/^Exec=//p' "$entry")
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "Menu entry $(basename "$entry"): Exec=$command StartupWMClass=$wmclass"

tmp=$(mktemp -d)
xvfb=""
program=""
# shellcheck disable=SC2317 # run by the EXIT trap
stop() {
    # Only the two processes started here, by their PIDs.
    [ -n "$program" ] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    program=""
    xvfb=""
    rm -rf "$tmp"
}
trap stop EXIT

# The chroot shares the network namespace, so the server's abstract socket reaches it.
Xvfb -screen 0 1024x768x24 -nolisten tcp -displayfd 3 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until grep -q . "$tmp/display" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
display=":$(head -n 1 "$tmp/display")"

# shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$display" \
    QT_DEBUG_PLUGINS=1 $command >"$tmp/program.log" 2>&1 &
program=$!
sleep 4
if ! kill -0 "$program" 2>/dev/null; then
    echo "The crossword did not keep running:" >&2
    cat "$tmp/program.log" >&2
    exit 1
fi
window=$(DISPLAY=$display xdotool search --classname "$wmclass" | head -n 1)
[ -n "$window" ] || { echo "No window of class $wmclass" >&2; exit 1; }
DISPLAY=$display xprop -id "$window" WM_CLASS
grep 'loaded library' "$tmp/program.log" | grep -v unloaded || true
DISPLAY=$display import -window root "$root/tmp/screenshot.png"
echo "Screenshot: $root/tmp/screenshot.png"
echo "Installed and started in $root"
