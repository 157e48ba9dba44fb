"""expect_refused.py: the puzzle checker refuses a broken file with the lines that the file's
first lines name, one each ("# refused: LINE: message"), in that order, and prints nothing else.

    expect_refused.py PUZZLEGEN FILE
    expect_refused.py --made PUZZLEGEN
    expect_refused.py --make SOURCE_DIR BUILD_DIR FILE

The checker is run as the build runs it (writing the definition) and as make runs it
(--check), from the file's own folder, so that the message names the file as it was given.
With --made, the same for each file of the table MADE below, which no text editor writes and
which are made afresh in a scratch folder.
With --make, `make program PUZZLE=FILE` runs on the configured tree in BUILD_DIR, as a teacher
runs it: all it prints is the messages and make's own line that it stopped, and the tree keeps
the puzzle it was configured with.
In the expected message, <N> stands for a number measured in the window's fonts and <...>
for the rest of a word that agrees with it."""

import os
import re
import subprocess
import sys
import tempfile
import zipfile


def expected_lines(path, name):
    """The checker's lines for the file given by that name, and a pattern for each."""
    prefix = "# refused: "
    with open(path, encoding="utf-8", errors="replace") as f:
        expected = []
        for line in f:
            if not line.startswith(prefix):
                break
            expected.append(line.rstrip("\n")[len(prefix):])
    if not expected:
        sys.exit(f"{path}: the first line must say what the checker answers, after '{prefix}'")
    return [line_pattern(e, name) for e in expected]


def line_pattern(expected, name):
    # A message about a line follows "name:LINE:", one about the whole file "name:".
    text = f"{name}:{expected}" if re.match(r"\d+:", expected) else f"{name}: {expected}"
    pattern = re.escape(text).replace(re.escape("<N>"), r"\d+").replace(re.escape("<...>"), r"\w*")
    return text, re.compile(pattern + "\n")


def matches(printed, expected):
    lines = re.findall(r"[^\n]*\n|[^\n]+$", printed)
    return len(lines) == len(expected) and all(
        pattern.fullmatch(line) for line, (_, pattern) in zip(lines, expected))


def refused(puzzlegen, folder, name, expected):
    """What is wrong with the checker's answers to the file of that name in that folder."""
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        output = os.path.join(tmp, "definition.cpp")
        for args in ([name, output], ["--check", name]):
            run = subprocess.run([puzzlegen, *args], cwd=folder, capture_output=True,
                                 check=False, timeout=60)
            how = " ".join(["puzzlegen", *args])
            said = run.stderr.decode("utf-8", errors="replace")
            if run.returncode != 1:
                failures.append(f"{how}: exit status {run.returncode}, not 1")
            if run.stdout:
                failures.append(f"{how}: printed on the standard output:\n{run.stdout!r}")
            if re.search(r"[\x00-\x09\x0b-\x1f\x7f]", said):
                failures.append(f"{how}: a control character stands raw in\n  {said!r}")
            if not matches(said, expected):
                want = "".join(f"\n  {text!r}" for text, _ in expected)
                failures.append(f"{how}: said\n  {said!r}\nnot{want}")
        if os.path.exists(output):
            failures.append("a definition was written for a refused file")
    return failures


SAVE = "сохраните как обычный текст .txt в UTF-8"
TOO_LARGE = ("файл больше 64 КБ, а кроссворд — всего несколько строк: проверьте, что указан файл "
             "кроссворда")
GOOD = """Заголовок: Проба
т(о)нна: Единица массы.
(к)уб: Прямоугольный параллелепипед.
"""


def write(data):
    def make(path):
        with open(path, "wb") as f:
            f.write(data)
    return make


def sparse(size):
    def make(path):
        with open(path, "wb") as f:
            f.truncate(size)
    return make


def word_file(path):
    # A word processor's document: a zip archive of XML parts.
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("word/document.xml", f"<w:document><w:t>{GOOD}</w:t></w:document>")


def folder(path):
    os.mkdir(path)


def fifo(path):
    os.mkfifo(path)


def nothing(path):
    pass


# (name, how the file is made at a path in the scratch folder, or the path to use itself;
# what the checker says). None of them is read further than its first 64 KiB.
MADE = [
    ("utf16_little_endian_with_bom", write(b"\xff\xfe" + GOOD.encode("utf-16-le")),
     f"файл в кодировке UTF-16: {SAVE}"),
    ("utf16_big_endian_with_bom", write(b"\xfe\xff" + GOOD.encode("utf-16-be")),
     f"файл в кодировке UTF-16: {SAVE}"),
    ("utf16_without_bom", write(GOOD.encode("utf-16-le")), f"файл в кодировке UTF-16: {SAVE}"),
    ("utf16_big_endian_without_bom", write(GOOD.encode("utf-16-be")),
     f"файл в кодировке UTF-16: {SAVE}"),
    ("utf32_with_bom", write(b"\xff\xfe\0\0" + GOOD.encode("utf-32-le")),
     f"файл в кодировке UTF-32: {SAVE}"),
    ("utf32_without_bom", write(GOOD.encode("utf-32-be")), f"файл в кодировке UTF-32: {SAVE}"),
    ("nul_bytes", write(GOOD.replace("массы", "мас\0сы").encode()),
     f"в файле есть нулевые байты: это не обычный текст: {SAVE}"),
    ("wordpad_rtf", write(rb"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\pard "
                          + GOOD.encode("cp1251") + b"}"),
     f"это файл RTF (так сохраняет WordPad), а не обычный текст: {SAVE}"),
    ("word_docx", word_file,
     f"это файл текстового редактора (.docx или .odt) или архив, а не обычный текст: {SAVE}"),
    ("gibibyte_of_nul_bytes", sparse(1 << 30),
     TOO_LARGE),
    ("text_past_64_kib", write(("# " + "заметка " * 60 + "\n").encode() * 140 + GOOD.encode()),
     TOO_LARGE),
    ("line_of_100000_characters", write(("Заголовок: " + "ы" * 100000 + "\n" + GOOD).encode()),
     TOO_LARGE),
    ("line_of_5000_characters", write(("Заголовок: " + "ы" * 5000 + "\n" + GOOD).encode()),
     "1: строка длиннее 512 знаков: таких длинных заголовков и вопросов не бывает, разбейте её "
     "на строки или сократите"),
    ("folder", folder, "это папка, а не файл: укажите файл кроссворда в ней, например "
     "PUZZLE=folder/кроссворд.txt"),
    ("named_pipe", fifo, "это не файл, а устройство или канал: укажите сам файл кроссворда, "
     "например PUZZLE=geometry.txt"),
    ("/dev/zero", None, "это не файл, а устройство или канал: укажите сам файл кроссворда, "
     "например PUZZLE=geometry.txt"),
    ("missing.txt", nothing, "такого файла нет: проверьте его имя и папку, в которой он лежит"),
    ("", None, "не указан файл кроссворда: напишите его имя, например PUZZLE=geometry.txt"),
]


def made(puzzlegen):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, make, expected in MADE:
            if make:
                make(os.path.join(tmp, name))
            # An empty name is shown as the empty PUZZLE= that gave it.
            expected_lines = [line_pattern(expected, name or "PUZZLE=")]
            failures += [f"{name}: {f}" for f in refused(puzzlegen, tmp, name, expected_lines)]
    return failures


def through_make(source, build, path):
    puzzle = os.path.relpath(path, source)
    expected = expected_lines(path, puzzle)
    cache = os.path.join(build, "CMakeCache.txt")
    chosen = os.path.join(build, "puzzle.txt")

    def tree_puzzle():
        with open(cache, encoding="utf-8") as f:
            lines = [line for line in f if line.startswith("CROSSWORD_PUZZLE:")]
        if os.path.exists(chosen):
            with open(chosen, "rb") as f:
                lines.append(f.read())
        return lines

    before = tree_puzzle()
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS")}
    run = subprocess.run(["make", "--no-print-directory", "program", f"PUZZLE={puzzle}",
                          f"BUILD_DIR={build}"], cwd=source, env=env, capture_output=True,
                         encoding="utf-8", errors="replace", check=False)
    after = tree_puzzle()
    failures = []
    if run.returncode == 0:
        failures.append("make program succeeded with a broken puzzle file")
    printed = run.stdout + run.stderr
    stopped = re.compile(r"make(\[\d+\])?: \*\*\* \[Makefile:\d+: program\] Error 1\n")
    if not matches(printed, expected + [("make's own line that it stopped", stopped)]):
        want = "".join(f"\n  {text}" for text, _ in expected)
        failures.append(f"make printed\n{printed}\nnot the lines{want}\n"
                        "and make's own line that it stopped")
    if after != before:
        failures.append(f"the tree's puzzle changed from {before} to {after}")
    return failures


def main():
    if sys.argv[1] == "--make":
        failures = through_make(*(os.path.abspath(a) for a in sys.argv[2:5]))
    elif sys.argv[1] == "--made":
        failures = made(os.path.abspath(sys.argv[2]))
    else:
        puzzlegen, path = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
        folder, name = os.path.dirname(path), os.path.basename(path)
        failures = refused(puzzlegen, folder, name, expected_lines(path, name))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
