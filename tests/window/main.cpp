// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// main.cpp: runs the window tests with one application object on the offscreen platform.
#include "application.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The offscreen screen is given the size that the program asks for, 1024 x 768, so that
    // the whole main window, buttons included, lies on it and takes clicks.
    QTemporaryDir configDir;
    QByteArray platform = "offscreen";
    QFile config(configDir.filePath(QStringLiteral("offscreen.json")));
    if (configDir.isValid() && config.open(QIODevice::WriteOnly)) {
        config.write(R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1024,
                        "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        platform += ":configfile=" + QFile::encodeName(config.fileName());
    }
    qputenv("QT_QPA_PLATFORM", platform);
    testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
