// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bareqt.cpp: the floor that the crossword is measured against: a bare Qt window of the
// crossword's size and place, with one label and one light-yellow edit box where cell 1 stands.
// The edit box holds one letter at a time, as a cell does: each typed letter is selected, so
// the next one replaces it (a text that grew with every key would make each key dearer).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(2, 2, 1020, 764);
    QLabel label(QStringLiteral("Кроссворд"), &window);
    label.setGeometry(64, 60, 897, 43);
    QLineEdit edit(&window);
    edit.setGeometry(441, 149, 30, 27);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, QColor(250, 250, 170));
    edit.setPalette(palette);
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, &QLineEdit::selectAll);
    window.show();
    // With no window manager nothing else hands the window the keyboard.
    window.activateWindow();
    edit.setFocus();
    return app.exec();
}
