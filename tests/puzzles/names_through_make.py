# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""names_through_make.py: a puzzle file's name reaches the checker and the build whole, whatever
characters it holds, and runs nothing; the next build that names no file takes the built-in one.

    names_through_make.py SOURCE_DIR BUILD_DIR

`make check PUZZLE=NAME` runs for each name of the table on a copy of the tests' four-row
crossword, and must show that crossword under the name as given. Then `make puzzle` builds the
definition from a file whose name holds them all, showing the crossword first as make check
does, and `make puzzle` without PUZZLE the built-in one again; the tree keeps the name, its
control characters and ';' as '?', for the package's name."""

import os
import shutil
import subprocess
import sys
import tempfile

# (what the name holds, the name)
NAMES = [
    ("a backtick", "x`touch pwned`.txt"),
    ("a semicolon", "a;touch pwned.txt"),
    ("a backslash", "a\\b.txt"),
    ("a double quote", 'q"; touch pwned; ".txt'),
    ("a dollar sign", "cost$HOME.txt"),
    ("a newline", "new\nline.txt"),
    ("a make function", "a$(shell touch pwned).txt"),
    ("a leading dash", "-rf.txt"),
    ("a single quote", "it's.txt"),
    ("blanks", "my  crossword.txt"),
    ("a hash", "#1.txt"),
]
ALL_AT_ONCE = "all `touch pwned`;$(shell touch pwned)\\ \"$HOME\" 'x'\n.txt"


def make(source, build, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS")}
    return subprocess.run(["make", "--no-print-directory", *args, f"BUILD_DIR={build}"],
                          cwd=source, env=env, capture_output=True, check=False, timeout=600)


def shown(name):
    # The checker shows a control character of a file's name as '?'.
    return "".join("?" if ord(c) < 0x20 or c == "\x7f" else c for c in name)


def tree_puzzle(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CROSSWORD_PUZZLE:FILEPATH="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def same_bytes(a, b):
    with open(a, "rb") as f, open(b, "rb") as g:
        return f.read() == g.read()


def main():
    source, build = (os.path.abspath(a) for a in sys.argv[1:3])
    four_rows = os.path.join(source, "tests", "puzzles", "four_rows.txt")
    builtin = os.path.join(source, "puzzles", "tambirella.txt")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        def pwned():
            return [d for d in (tmp, source, build) if os.path.exists(os.path.join(d, "pwned"))]

        for what, name in NAMES:
            path = os.path.join(tmp, name)
            shutil.copyfile(four_rows, path)
            run = make(source, build, "check", f"PUZZLE={path}")
            first = run.stdout.decode("utf-8", errors="replace").split("\n")[0]
            if run.returncode != 0 or first != f"{shown(path)}: кроссворд «Геометрия»":
                failures.append(f"a name with {what}: make check exited {run.returncode} and "
                                f"printed\n{run.stdout.decode(errors='replace')}"
                                f"{run.stderr.decode(errors='replace')}")
            if pwned():
                failures.append(f"a name with {what}: a command ran, 'pwned' is in {pwned()}")

        path = os.path.join(tmp, ALL_AT_ONCE)
        shutil.copyfile(four_rows, path)
        copy = os.path.join(build, "puzzle.txt")
        for args, expected, summary, what in (
                (["puzzle", f"PUZZLE={path}"], copy, f"{shown(path)}: кроссворд «Геометрия»",
                 "the named file"),
                (["puzzle"], os.path.realpath(builtin),
                 'puzzles/tambirella.txt: кроссворд «Кроссворд "  Тамбирелла"»',
                 "the built-in file")):
            run = make(source, build, *args)
            chosen = tree_puzzle(build)
            # The crossword is shown before it is built, as by make check.
            printed = run.stdout.decode("utf-8", errors="replace").split("\n")[0]
            if run.returncode != 0 or chosen != expected or printed != summary:
                failures.append(f"make {args[0]} with {what}: exited {run.returncode}, the tree "
                                f"builds {chosen}, not {expected}\n"
                                f"{run.stdout.decode(errors='replace')}"
                                f"{run.stderr.decode(errors='replace')}")
            if expected == copy and not same_bytes(copy, four_rows):
                failures.append(f"{copy} is not a copy of the named file")
            with open(os.path.join(build, "puzzle-name.txt"), "rb") as f:
                name = f.read().decode()
            if name != shown(path).replace(";", "?"):
                failures.append(f"the tree keeps the name {name!r} for the package, not {path!r} "
                                "with its control characters and ';' as '?'")
        if pwned():
            failures.append(f"the build ran a command: 'pwned' is in {pwned()}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
