"""package.py: builds the Debian package from a build tree and checks its files and Depends.

Usage: package.py BUILD_DIR WORK_DIR VERSION
The package holds exactly the installed files, and its Depends name the package of every
shared library the program links, besides the fonts and translations it loads at run time.
"""

import os
import re
import shutil
import subprocess
import sys

THEME_SIZES = [16, 32, 48, 64, 128, 256]
LOADED_AT_RUN_TIME = ["fonts-liberation", "fonts-dejavu-core", "qt6-translations-l10n"]


def run(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout


def expected_files(app_id):
    files = {
        "usr/bin/crossword",
        f"usr/share/applications/{app_id}.desktop",
        f"usr/share/metainfo/{app_id}.metainfo.xml",
        "usr/share/man/man6/crossword.6.gz",
    }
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
        owner = subprocess.run(["dpkg", "-S", path], stdout=subprocess.PIPE, text=True)
        if owner.returncode != 0:  # merged /usr: dpkg knows the library under /lib
            owner = subprocess.run(["dpkg", "-S", path.removeprefix("/usr")],
                                   stdout=subprocess.PIPE, text=True, check=True)
        packages[soname] = owner.stdout.split(":")[0]
    return packages


def main():
    build, work, version = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work)

    arch = run("dpkg", "--print-architecture").strip()
    name = f"crossword_{version}_{arch}.deb"
    built = sorted(n for n in os.listdir(work) if n.endswith(".deb"))
    if built != [name]:
        sys.exit(f"expected the package {name}, cpack made {built}")
    deb = os.path.join(work, name)
    failures = []

    listing = run("dpkg-deb", "-c", deb)
    files = {line.split()[-1].removeprefix("./") for line in listing.splitlines()
             if line.startswith("-")}
    apps = [f for f in files if f.startswith("usr/share/applications/")]
    app_id = os.path.basename(apps[0])[: -len(".desktop")] if apps else "?"
    for missing in sorted(expected_files(app_id) - files):
        failures.append(f"the package lacks {missing}")
    for extra in sorted(files - expected_files(app_id)):
        failures.append(f"the package holds {extra}, which is not installed by the build")

    depends = run("dpkg-deb", "-f", deb, "Depends").strip()
    depended = {re.split(r"[\s(]", d.strip())[0] for d in depends.split(",")}
    for package in LOADED_AT_RUN_TIME:
        if package not in depended:
            failures.append(f"Depends lacks {package}: {depends}")
    for soname, package in linked_packages(os.path.join(build, "crossword")).items():
        if package not in depended:
            failures.append(f"Depends lacks {package}, which holds {soname}: {depends}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
