#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# configure-package.sh: configures a build tree for the Debian package as a distribution
# builds one: the compiler and linker flags of dpkg-buildflags with every hardening feature
# (stack protector, FORTIFY, full RELRO, immediate binding, PIE) at their optimisation level,
# no build type's flags of CMake's own, no test suites.
#
# Usage: scripts/configure-package.sh BUILD_DIR [CMAKE-ARGUMENT...]
# The package's name and the puzzle's name start empty each time: the build of the built-in
# crossword is the package crossword unless a later configure says otherwise.
set -eu

dir=$1
shift
cd "$(dirname "$0")/.."
# dpkg-buildflags maps the source folder, the current one, to "." in the debugging data.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
exec cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DCROSSWORD_PACKAGE= -DCROSSWORD_PUZZLE_NAME= "$@"
