// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlefile.h: the crossword as a teacher writes it, a UTF-8 text file, read and held to
// the puzzle rules with messages in the teacher's words.
#pragma once

#include "puzzle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file, line by line (blank lines and lines starting with # are skipped):
//
//     Заголовок: Дроби
//     Подпись: Кроссворд к уроку математики, 5 класс
//     др(о)бь: Часть целого.
//
// Each word line is an answer, a colon and its clue, in slot order; the letter of the answer
// that stands in the key column is put in parentheses. The key column and every row's shift
// follow from those marks, so the rows never have to be counted out by hand.

// One word line, its texts already in the crossword's code page.
struct TPuzzleFileRow {
    int Line = 0;
    std::string Answer; // without the parentheses
    std::string Clue;
    int KeyPosition = 0; // of the marked letter, from 1
};

struct TPuzzleFile {
    std::string Title;
    int TitleLine = 0;
    std::string Credit; // the line under the title box; may be empty
    int CreditLine = 0;
    std::vector<TPuzzleFileRow> Rows;
    // The largest key position: every row then has a shift of KeyColumn - KeyPosition >= 0.
    int KeyColumn = 0;

    int shift(const TPuzzleFileRow &row) const { return KeyColumn - row.KeyPosition; }
};

// What is wrong with a file, in UTF-8. Line 0 stands for the file as a whole.
struct TPuzzleFileError {
    int Line = 0;
    std::string Message;
};

struct TPuzzleFileReading {
    TPuzzleFile Puzzle;
    // Every rule the file breaks, one per line, in the file's order; those of the file as a
    // whole last. The puzzle holds the lines that were read right.
    std::vector<TPuzzleFileError> Errors;

    bool isRight() const { return Errors.empty(); }
};

// No crossword's file comes near either: ten rows of an answer and a clue of one screen line.
// A larger file, or a longer line, is not a crossword and is not read further.
constexpr std::size_t PuzzleFileMaxBytes = 64 * 1024;
constexpr int PuzzleFileMaxLineLength = 512; // characters

// What a file larger than PuzzleFileMaxBytes is told, said once for the checker, which refuses
// it before reading it, and the reader.
TPuzzleFileError PuzzleFileTooLarge();

// What a teacher is told to do with a file that is not plain text.
inline constexpr std::string_view SaveAsPlainText = "сохраните как обычный текст .txt в UTF-8";

// The bytes of the file, whatever they hold. Text is taken in its composed form (NFC), so that
// и followed by the combining breve is й.
TPuzzleFileReading ReadPuzzleFile(std::string_view bytes);

// Every message on one line, sorted by line with the file's own last; each "name:line: message"
// as FormatPuzzleFileError writes it.
std::string FormatPuzzleFileErrors(std::string_view fileName, std::vector<TPuzzleFileError> errors);

// The crossword as the pupils will see it, for the teacher who checks it: the key word, the
// number of rows and the grid in text, each row shifted, its number before it, the letters of
// the key column standing in one column between brackets.
std::string PuzzlePicture(std::string_view fileName, const TPuzzleFile &puzzle);

// The crossword's definition: slot k holds row k; the slots after the last row are absent.
TCrosswordDefinition DefinitionOf(const TPuzzleFile &puzzle);

// "name:line: message", or "name: message" for the file as a whole. The name is shown as
// given, its control characters (a newline in it, say) each as a '?'.
std::string FormatPuzzleFileError(std::string_view fileName, const TPuzzleFileError &error);

// "3 буквы", "5 букв", "1 клетка": a count with its noun in the case that Russian gives it.
std::string Counted(int n, const char *one, const char *few, const char *many);
