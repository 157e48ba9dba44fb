// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// main.cpp: the program block: creates the main window, and the hidden dialog once the main
// window is on the screen, then runs the message loop until the main window closes.
#include "application.h"
#include "unit1.h"
#include "unit2.h"

#include <cstdio>

int main(int argc, char **argv)
{
    TApplication::PrepareProcess();
    try {
        TApplication application(argc, argv, { DisplayWidth, DisplayHeight });
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateFormOnceShown(Form2);
        Application->Run();
    } catch (const TStartupError &error) {
        // No display, a screen too poor, a picture or a window description that fails: one
        // line. The forms made so far are destroyed on the way out, so the display is restored.
        std::fprintf(stderr, "crossword: %s\n", error.what());
        return 1;
    }
    return 0;
}
