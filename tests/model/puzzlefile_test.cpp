// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlefile_test.cpp: how a puzzle file is read: the key column and shifts that follow from
// the marks, and the freedom a hand-written file has in its line ends, comments and blanks.
#include "cp1251.h"
#include "puzzlefile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytes(std::u16string_view text)
{
    return cp1251::Encode(text).value();
}

constexpr std::string_view Plain = "Заголовок: Проба \"  пера\"\n"
                                   "Подпись: Для урока\n"
                                   "т(о)нна: Единица массы.\n"
                                   "(к)уб: Тело: шесть граней.\n"
                                   "пе(р)иметр: Сумма сторон.\n";

TEST(PuzzleFile, KeyColumnIsTheLargestMarkAndEveryShiftMakesUpTheRest)
{
    const TPuzzleFileReading reading = ReadPuzzleFile(Plain);
    ASSERT_TRUE(reading.isRight()) << FormatPuzzleFileErrors("file", reading.Errors);
    const TPuzzleFile &p = reading.Puzzle;

    EXPECT_EQ(p.Title, bytes(u"Проба \"  пера\""));
    EXPECT_EQ(p.Credit, bytes(u"Для урока"));
    EXPECT_EQ(p.KeyColumn, 3);
    ASSERT_EQ(p.Rows.size(), 3u);
    const struct {
        std::u16string answer, clue;
        int line, keyPosition, shift;
    } rows[] = {
        { u"тонна", u"Единица массы.", 3, 2, 1 },
        { u"куб", u"Тело: шесть граней.", 4, 1, 2 },
        { u"периметр", u"Сумма сторон.", 5, 3, 0 },
    };
    for (std::size_t i = 0; i < p.Rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(p.Rows[i].Answer, bytes(rows[i].answer));
        EXPECT_EQ(p.Rows[i].Clue, bytes(rows[i].clue));
        EXPECT_EQ(p.Rows[i].Line, rows[i].line);
        EXPECT_EQ(p.Rows[i].KeyPosition, rows[i].keyPosition);
        EXPECT_EQ(p.shift(p.Rows[i]), rows[i].shift);
    }
}

// Saved by another editor: a byte-order mark, Windows line ends, comments, blank lines,
// indents and keywords in another case. The crossword is the same; lines keep their numbers.
TEST(PuzzleFile, LineEndsCommentsAndBlanksLeaveTheCrosswordAsItIs)
{
    const std::string other = "\xEF\xBB\xBF# Проба\r\n"
                              "\r\n"
                              "ЗАГОЛОВОК :  Проба \"  пера\"  \r\n"
                              "  подпись: Для урока\r\n"
                              "\t# первое слово\r\n"
                              "т(о)нна :Единица массы.\r\n"
                              "(к)уб: Тело: шесть граней.\r\n"
                              "\r\n"
                              "пе(р)иметр: Сумма сторон.";
    const TPuzzleFileReading plain = ReadPuzzleFile(Plain);
    const TPuzzleFileReading reading = ReadPuzzleFile(other);
    ASSERT_TRUE(reading.isRight()) << FormatPuzzleFileErrors("file", reading.Errors);
    EXPECT_EQ(reading.Puzzle.Title, plain.Puzzle.Title);
    EXPECT_EQ(reading.Puzzle.Credit, plain.Puzzle.Credit);
    EXPECT_EQ(reading.Puzzle.KeyColumn, plain.Puzzle.KeyColumn);
    ASSERT_EQ(reading.Puzzle.Rows.size(), plain.Puzzle.Rows.size());
    for (std::size_t i = 0; i < plain.Puzzle.Rows.size(); ++i) {
        EXPECT_EQ(reading.Puzzle.Rows[i].Answer, plain.Puzzle.Rows[i].Answer);
        EXPECT_EQ(reading.Puzzle.Rows[i].Clue, plain.Puzzle.Rows[i].Clue);
    }
    EXPECT_EQ(reading.Puzzle.Rows[2].Line, 9);

    const TPuzzleFileReading broken = ReadPuzzleFile(other + "\r\nкуб: Без отметки.\r\n");
    ASSERT_EQ(broken.Errors.size(), 1u);
    EXPECT_EQ(broken.Errors[0].Line, 10);
}

// Ten rows of fifteen letters fill the table of cells exactly; one letter more is refused.
TEST(PuzzleFile, OneHundredFiftyCellsAreTheMost)
{
    const std::string title = "Заголовок: Полное поле\n";
    std::string rows;
    for (int k = 1; k <= 9; ++k)
        rows += "(а)бвгдежзийклмно: Ряд.\n";
    EXPECT_TRUE(ReadPuzzleFile(title + rows + "(а)бвгдежзийклмно: Ряд.\n").isRight());

    const TPuzzleFileReading reading = ReadPuzzleFile(title + rows + "(а)бвгдежзийклмноп: Ряд.\n");
    ASSERT_EQ(reading.Errors.size(), 1u);
    EXPECT_EQ(reading.Errors[0].Line, 11);
    EXPECT_NE(reading.Errors[0].Message.find("больше 150 букв (с этим словом 151)"),
              std::string::npos)
        << reading.Errors[0].Message;
}

// Some keyboards and copied texts give й as и and the combining breve, ё as е and the
// diaeresis: each is the one letter, in answers and in texts alike.
TEST(PuzzleFile, ALetterWrittenAsABaseAndACombiningMarkIsTheComposedLetter)
{
    const TPuzzleFileReading reading = ReadPuzzleFile("Заголовок: Е\u0308лки и ча\u0438\u0306\n"
                                                      "ча(и\u0306): Напиток.\n"
                                                      "(м)аи\u0306ка: Без рукавов.\n");
    ASSERT_TRUE(reading.isRight()) << FormatPuzzleFileErrors("file", reading.Errors);
    EXPECT_EQ(reading.Puzzle.Title, bytes(u"Ёлки и чай"));
    ASSERT_EQ(reading.Puzzle.Rows.size(), 2u);
    EXPECT_EQ(reading.Puzzle.Rows[0].Answer, bytes(u"чай"));
    EXPECT_EQ(reading.Puzzle.Rows[0].KeyPosition, 3);
    EXPECT_EQ(reading.Puzzle.Rows[1].Answer, bytes(u"майка"));
}

// What make check prints for a file that passes: the rows shifted so that the marked letters
// stand in one column, each row's number and full stop just before its first cell.
TEST(PuzzleFile, ThePictureShowsTheKeyWordAndTheRowsAsThePupilsSeeThem)
{
    const TPuzzleFileReading reading = ReadPuzzleFile(Plain);
    ASSERT_TRUE(reading.isRight());
    EXPECT_EQ(PuzzlePicture("dir/file.txt", reading.Puzzle),
              "dir/file.txt: кроссворд «Проба \"  пера\"»\n"
              "ключевое слово: окр\n"
              "слов: 3\n"
              "\n"
              "    1.  т [о] н  н  а\n"
              "       2. [к] у  б\n"
              " 3.  п  е [р] и  м  е  т  р\n");
}

// Every message on a line of its own, in the file's order, those about the whole file last;
// a control character in the file's name cannot break a line.
TEST(PuzzleFile, MessagesStandInTheFileOrderOneALine)
{
    const TPuzzleFileReading reading = ReadPuzzleFile("Подпись: Нет заголовка\n"
                                                      "куб: Без отметки.\n"
                                                      "т(о)нна Без двоеточия.\n");
    EXPECT_EQ(
        FormatPuzzleFileErrors("a\nb.txt", { reading.Errors.rbegin(), reading.Errors.rend() }),
        "a?b.txt:2: в ответе «куб» не отмечена буква ключевого слова: отметьте скобками "
        "ту, что стоит в нём, — (к)уб, к(у)б или ку(б)\n"
        "a?b.txt:3: между ответом и вопросом нужно двоеточие, например «т(о)нна: Без …»\n"
        "a?b.txt: нет заголовка: добавьте строку «Заголовок: …» с названием кроссворда\n");
}

} // namespace
