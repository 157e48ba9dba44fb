// bareqt.cpp: the floor that the crossword is measured against: a bare Qt window of the
// crossword's size and place, with one label and one light-yellow edit box where cell 1 stands.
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
    window.show();
    // With no window manager nothing else hands the window the keyboard.
    window.activateWindow();
    edit.setFocus();
    return app.exec();
}
