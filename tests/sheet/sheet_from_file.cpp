// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sheet_from_file.cpp: prints a puzzle file's sheet without the window's check of its texts,
// for sheets that the built crosswords cannot give (clues longer than the window's lines).
//
//     sheet_from_file PUZZLE.txt OUTPUT.pdf
#include "crosswordsheet.h"
#include "puzzlefile.h"

#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: sheet_from_file PUZZLE.txt OUTPUT.pdf\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    const TPuzzleFileReading reading = ReadPuzzleFile(contents.str());
    if (!in || !reading.isRight()) {
        std::cerr << (in ? FormatPuzzleFileErrors(argv[1], reading.Errors)
                         : std::string(argv[1]) + ": unreadable\n");
        return 1;
    }
    const TCrosswordDefinition definition = DefinitionOf(reading.Puzzle);
    if (BrokenRule(definition) != TPuzzleRule::None) {
        std::cerr << argv[1] << ": breaks a puzzle rule\n";
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    qInstallMessageHandler(Quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return PrintCrosswordSheet(definition, output) ? 0 : 1;
}
