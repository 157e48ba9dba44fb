#!/bin/sh
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# reuse_lint.sh: reuse lint over the source tree: every file states its copyright and licence.
#
# Usage: reuse_lint.sh SOURCE_DIR
# reuse tells the sources from the build trees by git's list of ignored files, so it runs
# only on a git checkout; elsewhere (a release's tarball) and without reuse it skips, saying
# why. The checkout is trusted by path, for the suite run as another user than its owner.
set -eu

source=$1
if ! command -v reuse >/dev/null; then
    echo "skipped: reuse is not installed (package reuse)"
    exit 77
fi
export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$source"
if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    echo "skipped: $source is not a git checkout, so reuse cannot tell its sources from build trees"
    exit 77
fi
exec reuse --root "$source" lint
