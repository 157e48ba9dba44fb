# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""package.py: builds the Debian packages as `make package` builds them and checks them as a
distribution and a school would.

Usage: package.py SOURCE_DIR WORK_DIR VERSION
make's deps step is left out (make -o deps): the suite's build has what building needs.
The built-in crossword is the package crossword; a teacher's crossword, built from a file of
another name, a package of its own named after the file, whose files clash with none of the
built-in's and whose version grows when the file changes. Each holds exactly what it should,
depends on what the program loads, passes lintian with no error and no warning, and its
program and the display watcher beside it pass hardening-check.
"""

import configparser
import os
import re
import shutil
import subprocess
import sys

THEME_SIZES = [16, 32, 48, 64, 128, 256]
LOADED_AT_RUN_TIME = ["fonts-liberation", "fonts-dejavu-core", "qt6-translations-l10n"]
BUILTIN_ID = "io.github.kwcrossword.crossword"
# Debian 12's dpkg-buildflags has no flag for control-flow protection (-fcf-protection came
# with dpkg 1.22 as the "branch" feature), so it is not asked of the program.
HARDENING_CHECK = ["hardening-check", "--nocfprotection"]

failures = []


def fail(message):
    failures.append(message)


def run(*command, **options):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True,
                          **options).stdout


class Package:
    """One built .deb: its control fields, its files and their contents."""

    def __init__(self, path):
        self.path = path
        self.name = run("dpkg-deb", "-f", path, "Package").strip()
        self.version = run("dpkg-deb", "-f", path, "Version").strip()
        listing = run("dpkg-deb", "-c", path)
        self.files = {line.split()[-1].removeprefix("./") for line in listing.splitlines()
                      if line.startswith("-")}
        self.root = path + ".root"
        shutil.rmtree(self.root, ignore_errors=True)
        run("dpkg-deb", "-x", path, self.root)

    def field(self, name):
        return run("dpkg-deb", "-f", self.path, name).strip()

    def read(self, file):
        with open(os.path.join(self.root, file), encoding="utf-8") as f:
            return f.read()

    def desktop_entry(self, app_id):
        entry = configparser.RawConfigParser(strict=True)
        entry.optionxform = str
        entry.read_string(self.read(f"usr/share/applications/{app_id}.desktop"))
        return entry["Desktop Entry"]


def watcher_of(program):
    """The display watcher: beside a crossword of its own, which lives off the PATH already;
    off the PATH in a folder of its own for the built-in one, whose program is a command."""
    if os.path.dirname(program) == "usr/bin":
        return "usr/libexec/crossword/display-watch"
    return os.path.join(os.path.dirname(program), "display-watch")


def expected_files(package, app_id, program):
    files = {
        program,
        watcher_of(program),
        f"usr/share/applications/{app_id}.desktop",
        f"usr/share/metainfo/{app_id}.metainfo.xml",
        f"usr/share/doc/{package}/copyright",
        f"usr/share/doc/{package}/changelog.gz",
    }
    if program == "usr/bin/crossword":
        files |= {"usr/share/man/man6/crossword.6.gz"}
    files |= {f"usr/share/icons/hicolor/{s}x{s}/apps/{app_id}.png" for s in THEME_SIZES}
    return files


def linked_packages(program):
    """The Debian package of each shared library that the program needs, as the loader finds it."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run("readelf", "-d", program))
    listing = run("ldd", program)
    found = dict(re.findall(r"^\s*(\S+) => (/\S+)", listing, re.M))
    # The loader itself, needed by a program that uses thread-local storage, is listed by its
    # path alone.
    found.update({os.path.basename(path): path
                  for path in re.findall(r"^\s*(/\S+) \(0x", listing, re.M)})
    packages = {}
    for soname in needed:
        path = os.path.realpath(found[soname])
        owner = subprocess.run(["dpkg", "-S", path], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        if owner.returncode != 0:  # merged /usr: dpkg knows the library under /lib
            owner = subprocess.run(["dpkg", "-S", path.removeprefix("/usr")],
                                   stdout=subprocess.PIPE, text=True, check=True)
        packages[soname] = owner.stdout.split(":")[0]
    return packages


def make_package(source, tree, puzzle, package=None):
    """make package into TREE with PUZZLE; the one .deb it made of that crossword."""
    for old in os.listdir(tree) if os.path.isdir(tree) else []:
        if old.endswith(".deb"):
            os.remove(os.path.join(tree, old))
    command = ["make", "-C", source, "-o", "deps", "package", f"PACKAGE_DIR={tree}",
               f"PUZZLE={puzzle}"]
    if package:
        command.append(f"PACKAGE={package}")
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    made = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if made.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{made.stdout}")
    debs = sorted(n for n in os.listdir(tree) if n.endswith(".deb"))
    if len(debs) != 1:
        sys.exit(f"expected one package from {puzzle}, found {debs}")
    return Package(os.path.join(tree, debs[0]))


def check_package(package, app_id, program, arch):
    """What every crossword's package must be: its file name, files, fields, lintian, hardening."""
    expect_name = f"{package.name}_{package.version}_{arch}.deb"
    if os.path.basename(package.path) != expect_name:
        fail(f"the package's file is {os.path.basename(package.path)}, not {expect_name}")
    for missing in sorted(expected_files(package.name, app_id, program) - package.files):
        fail(f"{package.name} lacks {missing}")
    for extra in sorted(package.files - expected_files(package.name, app_id, program)):
        fail(f"{package.name} holds {extra}, which it should not")
    if package.field("Section") != "education":
        fail(f"{package.name}: Section {package.field('Section')}, not education")

    depends = package.field("Depends")
    depended = {re.split(r"[\s(]", d.strip())[0] for d in depends.split(",")}
    for needed in LOADED_AT_RUN_TIME:
        if needed not in depended:
            fail(f"{package.name}: Depends lacks {needed}: {depends}")
    binaries = [os.path.join(package.root, path) for path in (program, watcher_of(program))]
    for binary in binaries:
        for soname, needed in linked_packages(binary).items():
            if needed not in depended:
                fail(f"{package.name}: Depends lacks {needed}, which holds {soname}: {depends}")

    copyright_file = package.read(f"usr/share/doc/{package.name}/copyright")
    if not copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
        fail(f"{package.name}: the copyright file is not in the machine-readable format")
    if "License: GPL-3+" not in copyright_file:
        fail(f"{package.name}: the copyright file does not give the licence GPL-3+")

    # Errors and warnings fail; each override in the package would have to say why.
    linted = subprocess.run(["lintian", "--fail-on", "error,warning", "--show-overrides",
                             package.path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    tags = [line for line in linted.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    print(f"lintian {os.path.basename(package.path)}: {len(tags)} tags")
    for line in tags:
        print("  " + line)
    if linted.returncode != 0:
        fail(f"lintian fails {package.name}:\n{linted.stdout}")

    for binary in binaries:
        hardened = subprocess.run(HARDENING_CHECK + [binary], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True)
        print(hardened.stdout, end="")
        if hardened.returncode != 0:
            fail(f"hardening-check fails {os.path.relpath(binary, package.root)} of "
                 f"{package.name}")


# The exit code by which CTest counts a test as skipped (SKIP_RETURN_CODE).
SKIP = 77


def main():
    source, work, version = sys.argv[1:4]
    # make test installs them (scripts/install-deps.sh); a distribution's build may lack them.
    for tool, package in [("lintian", "lintian"), ("hardening-check", "devscripts")]:
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed (package {package})")
            return SKIP
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    arch = run("dpkg", "--print-architecture").strip()
    tree = os.path.join(work, "tree")

    builtin = make_package(source, tree, os.path.join(source, "puzzles", "tambirella.txt"))
    if (builtin.name, builtin.version) != ("crossword", version):
        fail(f"the built-in crossword is {builtin.name} {builtin.version}, not crossword {version}")
    check_package(builtin, BUILTIN_ID, "usr/bin/crossword", arch)
    changelog = run("sh", "-c", f'zcat "{builtin.root}/usr/share/doc/crossword/changelog.gz"'
                    " | head -n 1")
    if not changelog.startswith(f"crossword ({version}) "):
        fail(f"the changelog's latest entry is {changelog.strip()}, not crossword {version}")

    # A teacher's file of a Cyrillic name with a blank in it.
    puzzle = os.path.join(work, "Геометрия 5 класс.txt")
    shutil.copy(os.path.join(source, "tests", "puzzles", "four_rows.txt"), puzzle)
    teacher = make_package(source, tree, puzzle)
    name = "crossword-geometriya-5-klass"
    app_id = "io.github.kwcrossword.crossword_geometriya_5_klass"
    program = f"usr/libexec/{name}/crossword"
    if teacher.name != name:
        fail(f"the teacher's package is {teacher.name}, not {name}")
    if not re.fullmatch(re.escape(version) + r"\+[0-9]{14}", teacher.version):
        fail(f"the teacher's package's version is {teacher.version}, not {version}+ a time")
    check_package(teacher, app_id, program, arch)
    for clash in sorted(builtin.files & teacher.files):
        fail(f"both packages hold {clash}")

    # Its menu entry starts its own program, under the crossword's title.
    entry = teacher.desktop_entry(app_id)
    for key, value in [("Name", "Геометрия"), ("Comment", "Проверочный кроссворд"),
                       ("Exec", "/" + program), ("Icon", app_id),
                       ("StartupWMClass", "crossword")]:
        if entry.get(key) != value:
            fail(f"the teacher's menu entry has {key}={entry.get(key)}, not {value}")
    for key in entry:
        if key.startswith(("Name[", "Comment[")):
            fail(f"the teacher's menu entry keeps the built-in's {key}={entry[key]}")
    builtin_entry = builtin.desktop_entry(BUILTIN_ID)
    for key in ("Categories", "GenericName", "Keywords", "Type", "Terminal"):
        if entry.get(key) != builtin_entry.get(key):
            fail(f"the teacher's menu entry has {key}={entry.get(key)}, the built-in's "
                 f"{builtin_entry.get(key)}")
    metainfo = teacher.read(f"usr/share/metainfo/{app_id}.metainfo.xml")
    for needed in [f"<id>{app_id}</id>", "<name>Геометрия</name>",
                   f'<launchable type="desktop-id">{app_id}.desktop</launchable>',
                   f'<release version="{teacher.version}"']:
        if needed not in metainfo:
            fail(f"the teacher's software centre entry lacks {needed}")
    for validator in (["desktop-file-validate",
                       f"{teacher.root}/usr/share/applications/{app_id}.desktop"],
                      ["appstreamcli", "validate-tree", "--no-net", teacher.root]):
        checked = subprocess.run(validator, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True)
        if checked.returncode != 0:
            fail(f"{validator[0]} refuses the teacher's entries:\n{checked.stdout}")

    # The same file again keeps its version; a changed one gets a greater one, which replaces
    # the installed package.
    again = make_package(source, tree, puzzle)
    if again.version != teacher.version:
        fail(f"an unchanged file's package went from {teacher.version} to {again.version}")
    with open(puzzle, "a", encoding="utf-8") as f:
        f.write("# исправлено\n")
    changed = make_package(source, tree, puzzle)
    newer = subprocess.run(["dpkg", "--compare-versions", changed.version, "gt",
                            teacher.version])
    if changed.name != name or newer.returncode != 0:
        fail(f"a changed file's package is {changed.name} {changed.version}, "
             f"not {name} newer than {teacher.version}")

    # PACKAGE= names the package; the built-in's name is not given to another crossword.
    named = make_package(source, tree, puzzle, package="crossword-mine")
    if (named.name, named.field("Section")) != ("crossword-mine", "education"):
        fail(f"PACKAGE=crossword-mine made {named.name}")
    # A name is taken as written, never run: make's functions and the shell's stay text.
    for refused in ["crossword", "Геометрия", "a", "$(shell touch pwned)", "x;touch pwned"]:
        command = ["make", "-C", source, "-o", "deps", "package", f"PACKAGE_DIR={tree}",
                   f"PUZZLE={puzzle}", f"PACKAGE={refused}"]
        made = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, cwd=work)
        if made.returncode == 0 or f"PACKAGE={refused}:" not in made.stdout:
            fail(f"PACKAGE={refused} was not refused with a message:\n{made.stdout[-2000:]}")
        for folder in (source, work):
            if os.path.exists(os.path.join(folder, "pwned")):
                fail(f"PACKAGE={refused} ran a command")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
