#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# install-deps.sh: installs the Debian packages that building, running and testing need.
# Fast when everything is there already: it only asks dpkg.
set -e

PACKAGES="
cmake
ninja-build
g++
clang
libclang-rt-14-dev
pkg-config
qt6-base-dev
qt6-translations-l10n
libgtest-dev
libbenchmark-dev
libxtst-dev
libx11-dev
libxrandr-dev
libxcb-randr0-dev
libxcb-damage0-dev
libjpeg62-turbo-dev
libgif-dev
libfontconfig-dev
libgl-dev
fonts-liberation
fonts-dejavu-core
xvfb
xserver-xorg-core
xserver-xorg-video-dummy
x11-xserver-utils
x11-xkb-utils
x11-utils
xauth
xdotool
openbox
xfwm4
xfce4-panel
mutter
kwin-x11
kwin-style-breeze
marco
mate-panel
mate-settings-daemon-common
weston
xwayland
imagemagick
poppler-utils
fontconfig
python3
desktop-file-utils
appstream
dpkg-dev
file
lintian
devscripts
reuse
dbus
dbus-x11
procps
at-spi2-core
python3-pyatspi
orca
speech-dispatcher
speech-dispatcher-espeak-ng
espeak-ng
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# A mirror that drops a connection now and then costs a retry, not the run.
$SUDO apt-get -o Acquire::Retries=3 update -q
$SUDO apt-get -o Acquire::Retries=3 install -y -q --no-install-recommends $missing
