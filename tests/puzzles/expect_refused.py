"""expect_refused.py: the puzzle checker refuses a broken file with the one line that the
file's first line names ("# refused: LINE: message"), and prints nothing else.

    expect_refused.py PUZZLEGEN FILE

The checker is run as the build runs it (writing the definition) and as make runs it
(--check), from the file's own folder, so that the message names the file as it was given.
In the expected message, <N> stands for a number measured in the window's fonts and <...>
for the rest of a word that agrees with it."""

import os
import re
import subprocess
import sys
import tempfile


def expected_pattern(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        first = f.readline().rstrip("\n")
    prefix = "# refused: "
    if not first.startswith(prefix):
        sys.exit(f"{path}: the first line must say what the checker answers, after '{prefix}'")
    expected = first[len(prefix):]
    name = os.path.basename(path)
    # A message about a line follows "name:LINE:", one about the whole file "name:".
    text = f"{name}:{expected}" if re.match(r"\d+:", expected) else f"{name}: {expected}"
    pattern = re.escape(text).replace(re.escape("<N>"), r"\d+").replace(re.escape("<...>"), r"\w*")
    return text, re.compile(pattern + "\n")


def main():
    puzzlegen, path = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    text, pattern = expected_pattern(path)
    folder, name = os.path.dirname(path), os.path.basename(path)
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
