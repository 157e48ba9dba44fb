# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""install_tree.py: installs the build as a package would and checks the tree as a desktop reads it.

Usage: install_tree.py BUILD_DIR WORK_DIR
The menu entry's Exec and Icon must name what is installed, the display watcher must stand where
the program looks for it, an icon must stand in each hicolor folder at that folder's size, and the software
centre's entry must find its menu entry.
"""

import configparser
import os
import shutil
import struct
import subprocess
import sys

THEME_SIZES = [16, 32, 48, 64, 128, 256]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    build, work = sys.argv[1], sys.argv[2]
    root = os.path.join(work, "root")
    shutil.rmtree(root, ignore_errors=True)
    subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], check=True,
                   env=dict(os.environ, DESTDIR=root), stdout=subprocess.DEVNULL)
    usr = os.path.join(root, "usr")
    failures = []

    entries = [n for n in os.listdir(os.path.join(usr, "share/applications"))
               if n.endswith(".desktop")]
    if len(entries) != 1:
        sys.exit(f"expected one desktop entry, found {entries}")
    app_id = entries[0][: -len(".desktop")]
    entry = configparser.RawConfigParser(strict=True)
    entry.optionxform = str
    entry.read(os.path.join(usr, "share/applications", entries[0]), encoding="utf-8")
    group = entry["Desktop Entry"]

    program = os.path.join(usr, "bin", group["Exec"].split()[0])
    if not os.access(program, os.X_OK):
        failures.append(f"Exec={group['Exec']}: no executable {program}")
    # The program starts its display watcher from the folder the package gives it: off the
    # PATH for the program that is a command, beside a crossword of its own otherwise.
    folder = os.path.dirname(program)
    watcher = (os.path.join(usr, "libexec/crossword/display-watch")
               if folder == os.path.join(usr, "bin") else os.path.join(folder, "display-watch"))
    if not os.access(watcher, os.X_OK):
        failures.append(f"no display watcher {watcher} where the program looks for it")
    if group["Icon"] != app_id:
        failures.append(f"Icon={group['Icon']}, expected the application id {app_id}")
    for size in THEME_SIZES:
        icon = os.path.join(usr, f"share/icons/hicolor/{size}x{size}/apps/{group['Icon']}.png")
        if not os.path.exists(icon):
            failures.append(f"no icon {icon}")
        elif png_size(icon) != (size, size):
            failures.append(f"{icon} is {png_size(icon)}, not {size} x {size}")

    metainfo = os.path.join(usr, "share/metainfo", app_id + ".metainfo.xml")
    if not os.path.exists(metainfo):
        failures.append(f"no software centre entry {metainfo}")
    if not os.path.exists(os.path.join(usr, "share/man/man6/crossword.6.gz")):
        failures.append("no manual page crossword.6.gz")

    # Finds the menu entry that the software centre's entry launches, among the rest.
    validated = subprocess.run(["appstreamcli", "validate-tree", "--no-net", root],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if validated.returncode != 0:
        failures.append("appstreamcli validate-tree:\n" + validated.stdout)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
