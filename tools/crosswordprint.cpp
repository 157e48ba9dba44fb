// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// crosswordprint.cpp: writes the crossword it is built with as a printed sheet, an A4 PDF.
//
//     crosswordprint OUTPUT.pdf
//
// The crossword comes as the program's does, from a puzzle file checked when it is built.
#include "crosswordsheet.h"

#include <QGuiApplication>

#include <iostream>

namespace {

// Qt's own warnings (a missing runtime folder, say) would stand between the teacher and the
// sheet; the one failure that matters is reported below.
void Quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: crosswordprint OUTPUT.pdf\n";
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    // Fonts need Qt's application; no window is shown.
    qInstallMessageHandler(Quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!PrintCrosswordSheet(BuiltInCrossword, fileName)) {
        std::cerr << argv[1]
                  << ": файл не записывается: проверьте, что папка есть и в неё можно писать\n";
        return 1;
    }
    return 0;
}
