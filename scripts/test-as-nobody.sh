#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# test-as-nobody.sh: runs the built suite as a distribution's package build runs it: as the
# unprivileged user nobody, with no network and a home folder that cannot be written.
#
# Usage (as root, or through sudo): scripts/test-as-nobody.sh BUILD_DIR [CTEST-ARGUMENT...]
# The tests write into the build tree, so they run on a copy of it that nobody owns, mounted
# over the tree's own path in a mount namespace of their own, where every path the tests
# were configured with holds; the tree itself is left as it was. The network namespace is a
# new one, with no interface up, and the X sockets' folder a fresh one. Without root it says
# why and does nothing.
set -eu

build=$(realpath "$1")
shift
if [ "$(id -u)" -ne 0 ]; then
    # As make test installs packages: through sudo where it asks for no password.
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        exec sudo -n sh "$0" "$build" "$@"
    fi
    echo "test-as-nobody.sh: skipped: switching to the user nobody needs root (or sudo)"
    exit 0
fi
for tool in unshare runuser; do
    command -v "$tool" >/dev/null || { echo "test-as-nobody.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /var/tmp/crossword-as-nobody.XXXXXX)
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/tree"
cp -a "$build/." "$work/tree/"
chown -R nobody:nogroup "$work/tree"
chmod 0711 "$work"
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix

# shellcheck disable=SC2016 # expanded by the shell inside the namespaces
unshare --mount --net --propagation private sh -eu -c '
    build=$1 work=$2
    shift 2
    mount --bind "$work/tree" "$build"
    # X sockets of the run'"'"'s own, as a build chroot has: no other user'"'"'s stale ones, which
    # a server of nobody'"'"'s could neither remove nor bind over.
    mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
    # The home folder is root'"'"'s and closed to writing, as a build chroot'"'"'s is.
    home=$work/home
    mkdir -m 0555 "$home"
    cd "$build"
    # A Python of the builder'"'"'s own (under /root, say) is out of nobody'"'"'s reach: the copy
    # takes the system'"'"'s, as a distribution'"'"'s build has it.
    python=$(sed -n "s/^_\{0,1\}Python3_EXECUTABLE:[A-Z]*=//p" CMakeCache.txt | head -n 1)
    if [ -n "$python" ] && ! runuser -u nobody -- test -x "$python"; then
        runuser -u nobody -- cmake -DPython3_EXECUTABLE=/usr/bin/python3 . >/dev/null
    fi
    exec runuser -u nobody -- env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        HOME="$home" TMPDIR=/tmp ${CROSSWORD_REQUIRE_X:+CROSSWORD_REQUIRE_X=$CROSSWORD_REQUIRE_X} \
        ctest --test-dir "$build" --output-on-failure "$@"
' sh "$build" "$work" "$@"
