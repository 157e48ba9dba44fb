"""expect_refused.py: the puzzle checker refuses a broken file with the one line that the
file's first line names ("# refused: LINE: message"), and prints nothing else.

    expect_refused.py PUZZLEGEN FILE
    expect_refused.py --make SOURCE_DIR BUILD_DIR FILE

The checker is run as the build runs it (writing the definition) and as make runs it
(--check), from the file's own folder, so that the message names the file as it was given.
With --make, `make program PUZZLE=FILE` runs on the configured tree in BUILD_DIR, as a teacher
runs it: all it prints is the message and make's own line that it stopped, and the tree keeps
the puzzle it was configured with.
In the expected message, <N> stands for a number measured in the window's fonts and <...>
for the rest of a word that agrees with it."""

import os
import re
import subprocess
import sys
import tempfile


def expected_pattern(path, name):
    """The checker's line for the file given by that name, and a pattern that matches it."""
    with open(path, encoding="utf-8", errors="replace") as f:
        first = f.readline().rstrip("\n")
    prefix = "# refused: "
    if not first.startswith(prefix):
        sys.exit(f"{path}: the first line must say what the checker answers, after '{prefix}'")
    expected = first[len(prefix):]
    # A message about a line follows "name:LINE:", one about the whole file "name:".
    text = f"{name}:{expected}" if re.match(r"\d+:", expected) else f"{name}: {expected}"
    pattern = re.escape(text).replace(re.escape("<N>"), r"\d+").replace(re.escape("<...>"), r"\w*")
    return text, re.compile(pattern + "\n")


def through_make(source, build, path):
    puzzle = os.path.relpath(path, source)
    text, pattern = expected_pattern(path, puzzle)
    cache = os.path.join(build, "CMakeCache.txt")
    with open(cache, encoding="utf-8") as f:
        before = [line for line in f if line.startswith("CROSSWORD_PUZZLE:")]
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS")}
    run = subprocess.run(["make", "--no-print-directory", "program", f"PUZZLE={puzzle}",
                          f"BUILD_DIR={build}"], cwd=source, env=env, capture_output=True,
                         encoding="utf-8", errors="replace", check=False)
    with open(cache, encoding="utf-8") as f:
        after = [line for line in f if line.startswith("CROSSWORD_PUZZLE:")]
    failures = []
    if run.returncode == 0:
        failures.append("make program succeeded with a broken puzzle file")
    printed = run.stdout + run.stderr
    lines = printed.splitlines(keepends=True)
    stopped = re.compile(r"make(\[\d+\])?: \*\*\* \[Makefile:\d+: program\] Error 1\n")
    if len(lines) != 2 or not pattern.fullmatch(lines[0]) or not stopped.fullmatch(lines[1]):
        failures.append(f"make printed\n{printed}\nnot the one line\n  {text}\n"
                        "and make's own line that it stopped")
    if after != before:
        failures.append(f"the tree's puzzle changed from {before} to {after}")
    return failures


def main():
    if sys.argv[1] == "--make":
        failures = through_make(*(os.path.abspath(a) for a in sys.argv[2:5]))
        for failure in failures:
            print(failure)
        return 1 if failures else 0
    puzzlegen, path = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    folder, name = os.path.dirname(path), os.path.basename(path)
    text, pattern = expected_pattern(path, name)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        output = os.path.join(tmp, "definition.cpp")
        for args in ([name, output], ["--check", name]):
            run = subprocess.run([puzzlegen, *args], cwd=folder, capture_output=True,
                                 encoding="utf-8", errors="replace", check=False)
            how = " ".join(["puzzlegen", *args])
            if run.returncode != 1:
                failures.append(f"{how}: exit status {run.returncode}, not 1")
            if run.stdout:
                failures.append(f"{how}: printed on the standard output:\n{run.stdout}")
            if not pattern.fullmatch(run.stderr):
                failures.append(f"{how}: said\n  {run.stderr!r}\nnot\n  {text!r}")
        if os.path.exists(output):
            failures.append("a definition was written for a refused file")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
