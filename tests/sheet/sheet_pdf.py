#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# sheet_pdf.py: reads a printed sheet back, as text (pdftotext) and as a picture (pdftoppm),
# and holds it to the puzzle file that it was made from, read here on its own.
#
#     sheet_pdf.py --tool CROSSWORDPRINT PUZZLE.txt         the sheet of a built crossword
#     sheet_pdf.py --from-file SHEET_FROM_FILE PUZZLE.txt   the sheet of a file as it stands
#     options: --shrunk (the grid is too wide for 8 mm cells), --pages N (at least N pages),
#              --widest PUZZLEGEN (one column more is refused by the check)
import argparse
import html
import os
import re
import subprocess
import sys
import tempfile

DPI = 100
PX_PER_MM = DPI / 25.4
PAGE_WIDTH_MM = 210
MARGIN_MM = 15
CELL_MM = 8

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def words_of(text):
    return " ".join(text.split())


# The puzzle file, read as a teacher writes it: "Заголовок:", "Подпись:", then one row a line,
# the answer with its key letter in parentheses, a colon, the clue.
def read_puzzle(path):
    title, credit, rows = None, "", []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            head, _, rest = line.partition(":")
            if head == "Заголовок":
                title = rest.strip()
            elif head == "Подпись":
                credit = rest.strip()
            else:
                marked = head.strip()
                key = marked.index("(")
                answer = marked.replace("(", "").replace(")", "")
                rows.append({"answer": answer, "key": key + 1, "clue": rest.strip()})
    key_column = max(r["key"] for r in rows)
    for r in rows:
        r["shift"] = key_column - r["key"]
    return title, credit, rows, key_column


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def page_text(pdf, page):
    return run("pdftotext", "-enc", "UTF-8", "-f", str(page), "-l", str(page), pdf, "-")


# Every word on a page with its box in pixels of the rendered page.
def page_words(pdf, page):
    out = run("pdftotext", "-bbox", "-enc", "UTF-8", "-f", str(page), "-l", str(page), pdf, "-")
    scale = DPI / 72
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', out):
        x0, y0, x1, y1 = (float(v) * scale for v in m.groups()[:4])
        words.append({"box": (x0, y0, x1, y1), "centre": ((x0 + x1) / 2, (y0 + y1) / 2),
                      "text": html.unescape(m.group(5))})
    return words


def render(pdf, page, folder):
    stem = os.path.join(folder, f"page{page}")
    run("pdftoppm", "-gray", "-r", str(DPI), "-f", str(page), "-l", str(page), "-singlefile", pdf, stem)
    with open(stem + ".pgm", "rb") as f:
        data = f.read()
    magic, width, height, maxval, pixels = re.match(rb"(P5)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data, re.S).groups()
    assert int(maxval) == 255
    return int(width), int(height), pixels


# The regions of light pixels (the inside of each cell, the paper around everything), found as
# runs of light pixels along each line joined to the runs that touch them on the line above.
def light_regions(width, height, pixels):
    light = bytes(1 if v >= 150 else 0 for v in range(256))
    shade = bytes(1 if 150 <= v < 240 else 0 for v in range(256))
    binary = pixels.translate(light)
    parent = []

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    runs = []  # (y, x0, x1)
    previous = []  # indices of the runs on the line above
    for y in range(height):
        row = binary[y * width:(y + 1) * width]
        current = []
        j = 0
        for m in re.finditer(b"\x01+", row):
            index = len(runs)
            runs.append((y, m.start(), m.end()))
            parent.append(index)
            while j < len(previous) and runs[previous[j]][2] <= m.start():
                j += 1
            k = j
            while k < len(previous) and runs[previous[k]][1] < m.end():
                a, b = find(index), find(previous[k])
                if a != b:
                    parent[a] = b
                k += 1
            current.append(index)
        previous = current

    regions = {}
    for index, (y, x0, x1) in enumerate(runs):
        r = regions.setdefault(find(index), {"x0": x0, "x1": x1, "y0": y, "y1": y + 1, "area": 0, "shaded": 0})
        r["x0"], r["x1"] = min(r["x0"], x0), max(r["x1"], x1)
        r["y0"], r["y1"] = min(r["y0"], y), max(r["y1"], y + 1)
        r["area"] += x1 - x0
        r["shaded"] += pixels[y * width + x0:y * width + x1].translate(shade).count(1)
    return list(regions.values())


# The grid's cells: square light regions of a cell's size, taken in rows from the top.
def find_grid(width, height, pixels):
    squares = []
    for r in light_regions(width, height, pixels):
        w, h = r["x1"] - r["x0"], r["y1"] - r["y0"]
        if 4 * PX_PER_MM <= w <= 9 * PX_PER_MM and abs(w - h) <= 2 and r["area"] > 0.6 * w * h:
            r["is_shaded"] = r["shaded"] > 0.5 * r["area"]
            squares.append(r)
    rows = []
    for s in sorted(squares, key=lambda s: (s["y0"], s["x0"])):
        if rows and abs(rows[-1][0]["y0"] - s["y0"]) <= 2:
            rows[-1].append(s)
        else:
            rows.append([s])
    return rows


def check_grid(name, rows, puzzle_rows, key_column, shrunk):
    cells = [c for row in rows for c in row]
    letters = sum(len(r["answer"]) for r in puzzle_rows)
    if not check(len(cells) == letters, f"{name}: {len(cells)} cells, the crossword has {letters} letters"):
        return None
    if not check(len(rows) == len(puzzle_rows), f"{name}: {len(rows)} rows of cells, not {len(puzzle_rows)}"):
        return None
    pitches = [b["x0"] - a["x0"] for row in rows for a, b in zip(row, row[1:])]
    pitch = sorted(pitches)[len(pitches) // 2] if pitches else rows[1][0]["y0"] - rows[0][0]["y0"]
    sizes = [c["x1"] - c["x0"] for c in cells] + [c["y1"] - c["y0"] for c in cells]
    check(max(sizes) - min(sizes) <= 2, f"{name}: the cells are not all one size ({min(sizes)} to {max(sizes)} px)")
    check(all(abs(d - pitch) <= 1.5 for d in pitches), f"{name}: cells in a row stand unevenly")
    for i, (a, b) in enumerate(zip(rows, rows[1:])):
        check(abs(b[0]["y0"] - a[0]["y0"] - pitch) <= 1.5, f"{name}: rows {i + 1} and {i + 2} are not one cell apart")
    eight = CELL_MM * PX_PER_MM
    if shrunk:
        check(pitch < eight - 1, f"{name}: a grid too wide for the page keeps {pitch / PX_PER_MM:.1f} mm cells")
    else:
        check(abs(pitch - eight) <= 1, f"{name}: cells are {pitch / PX_PER_MM:.1f} mm, not {CELL_MM} mm")
    left = min(c["x0"] for c in cells)
    right = max(c["x1"] for c in cells)
    check(left >= MARGIN_MM * PX_PER_MM and right <= (PAGE_WIDTH_MM - MARGIN_MM) * PX_PER_MM,
          f"{name}: the grid runs into the margins ({left / PX_PER_MM:.1f} to {right / PX_PER_MM:.1f} mm)")
    shapes = []
    for k, (row, expected) in enumerate(zip(rows, puzzle_rows), start=1):
        columns = [round((c["x0"] - left) / pitch) for c in row]
        shapes.append(columns)
        check(columns == list(range(expected["shift"], expected["shift"] + len(expected["answer"]))),
              f"{name}: row {k} stands in columns {columns}, not {len(expected['answer'])} from {expected['shift']}")
        shaded = [col for c, col in zip(row, columns) if c["is_shaded"]]
        check(shaded == [key_column - 1], f"{name}: row {k} is shaded in columns {shaded}, not in {key_column - 1}")
    return shapes


def check_sheet(pdf, puzzle, shrunk, min_pages, folder):
    title, credit, rows, key_column = puzzle
    pages = int(re.search(r"Pages:\s+(\d+)", run("pdfinfo", pdf)).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", run("pdfinfo", pdf)).groups()
    check([round(float(v)) for v in size] == [595, 842], f"the page is {size}, not A4 portrait")
    check(pages >= min_pages if min_pages > 2 else pages == 2, f"{pages} pages")

    # Vector text in the window's faces, embedded.
    fonts = run("pdffonts", pdf).splitlines()[2:]
    check(fonts and all(line.split()[-5] == "yes" for line in fonts), "a font is not embedded:\n" + "\n".join(fonts))
    names = [line.split()[0].split("+")[-1] for line in fonts]
    for family in ("Arial", "Times New Roman"):
        face = run("fc-match", "-f", "%{family[0]}", family).replace(" ", "")
        check(any(n.startswith(face) for n in names), f"no embedded face of {face} (for {family}) in {names}")

    texts = [words_of(page_text(pdf, p)) for p in range(1, pages + 1)]
    first = texts[0]
    for what in ("Фамилия, имя", "Класс", title, credit, "по горизонтали"):
        check(words_of(what) in first, f"page 1 lacks «{what}»")
    # Every clue with its number, in order, each whole on one pupils' page.
    pupils = " ".join(texts[:-1])
    at = pupils.index("по горизонтали") if "по горизонтали" in pupils else 0
    for k, row in enumerate(rows, start=1):
        line = words_of(f"{k}. {row['clue']}")
        found = pupils.find(line, at)
        if check(found >= 0, f"clue {k} is missing or out of order: «{line}»"):
            at = found + len(line)
        check(any(line in t for t in texts[:-1]), f"clue {k} is split between pages")
    check(not any(words_of(f"{k}. {r['clue']}") in texts[-1] for k, r in enumerate(rows, start=1)),
          "the key page holds a clue")

    key_word = "".join(r["answer"][r["key"] - 1] for r in rows)
    check(f"Ключевое слово: {key_word}" in texts[-1], f"the key page does not name the key word {key_word}")

    shapes = {}
    for page in (1, pages):
        name = "pupils' page" if page == 1 else "key page"
        grid = find_grid(*render(pdf, page, folder))
        shapes[page] = check_grid(name, grid, rows, key_column, shrunk)
        if shapes[page] is None:
            continue
        words = page_words(pdf, page)
        # The title stands on one line, as in the window, made smaller where it must be.
        tokens = title.split()
        runs = [words[i:i + len(tokens)] for i in range(len(words))
                if [w["text"] for w in words[i:i + len(tokens)]] == tokens]
        check(any(max(w["box"][1] for w in r) - min(w["box"][1] for w in r) < 1 for r in runs),
              f"{name}: the title is not one line of words")
        outside = [w["text"] for w in words if w["box"][0] < (MARGIN_MM - 0.5) * PX_PER_MM
                   or w["box"][2] > (PAGE_WIDTH_MM - MARGIN_MM + 0.5) * PX_PER_MM]
        check(not outside, f"{name}: text in the margins: {outside}")
        left = min(c["x0"] for row in grid for c in row)
        for k, (cells, expected) in enumerate(zip(grid, rows), start=1):
            inside = [[w["text"] for w in words
                       if c["x0"] <= w["centre"][0] < c["x1"] and c["y0"] <= w["centre"][1] < c["y1"]]
                      for c in cells]
            if page == 1:
                check(not any(inside), f"pupils' page: row {k} has text in its cells: {inside}")
            else:
                check(inside == [[ch] for ch in expected["answer"]],
                      f"key page: row {k} reads {inside}, not «{expected['answer']}»")
            # The row's number stands just before its first cell.
            first = cells[0]
            numbers = [w for w in words if w["text"] == f"{k}."
                       and first["y0"] <= w["centre"][1] < first["y1"]
                       and first["x0"] - (first["x1"] - first["x0"]) <= w["box"][2] <= first["x0"] + 1]
            check(len(numbers) == 1, f"{name}: row {k} has no number «{k}.» before it")
    check(shapes[1] == shapes[pages], "the key's grid is not the pupils' grid")
    for page in range(2, pages):
        check(not find_grid(*render(pdf, page, folder)), f"page {page} holds cells")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool")
    parser.add_argument("--from-file")
    parser.add_argument("--shrunk", action="store_true")
    parser.add_argument("--pages", type=int, default=2)
    parser.add_argument("--widest")
    parser.add_argument("puzzle")
    args = parser.parse_args()
    puzzle = read_puzzle(args.puzzle)
    with tempfile.TemporaryDirectory() as folder:
        pdf = os.path.join(folder, "sheet.pdf")
        if args.tool:
            subprocess.run([args.tool, pdf], check=True)
        else:
            subprocess.run([args.from_file, args.puzzle, pdf], check=True)
        check_sheet(pdf, puzzle, args.shrunk, args.pages, folder)
        if args.widest:
            # One more letter on the row that reaches furthest right makes it refused.
            rows = puzzle[2]
            widest = max(rows, key=lambda r: r["shift"] + len(r["answer"]))
            with open(args.puzzle, encoding="utf-8") as f:
                text = f.read()
            marked = widest["answer"][:widest["key"] - 1] + "(" + widest["answer"][widest["key"] - 1] + ")" + widest["answer"][widest["key"]:]
            wider = os.path.join(folder, "wider.txt")
            with open(wider, "w", encoding="utf-8") as f:
                f.write(text.replace(marked + ":", marked + "а:", 1))
            passed = subprocess.run([args.widest, "--check", args.puzzle], capture_output=True, text=True)
            refused = subprocess.run([args.widest, "--check", wider], capture_output=True, text=True)
            check(passed.returncode == 0, f"the widest crossword is refused: {passed.stderr}")
            check(refused.returncode == 1, f"a crossword one column wider is not refused: {refused.stderr}")
            check(read_puzzle(wider)[2] != rows, "the wider file was not made wider")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
