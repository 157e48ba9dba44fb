// puzzlefile.h: the crossword as a teacher writes it, a UTF-8 text file, read and held to
// the puzzle rules with messages in the teacher's words.
#pragma once

#include "puzzle.h"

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
    std::optional<TPuzzleFileError> Error; // the first rule the file breaks
};

TPuzzleFileReading ReadPuzzleFile(std::string_view utf8);

// The crossword's definition: slot k holds row k; the slots after the last row are absent.
TCrosswordDefinition DefinitionOf(const TPuzzleFile &puzzle);

// "name:line: message", or "name: message" for the file as a whole.
std::string FormatPuzzleFileError(std::string_view fileName, const TPuzzleFileError &error);
