// main.cpp: the program block: creates the main window and the hidden dialog, then runs
// the message loop until the main window closes.
#include "application.h"
#include "picture.h"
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
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const TDisplayError &error) {
        std::fprintf(stderr, "crossword: %s\n", error.what());
        return 1;
    } catch (const TPictureError &error) {
        // The forms made so far are destroyed on the way out, so the display is restored.
        std::fprintf(stderr, "crossword: %s\n", error.what());
        return 1;
    } catch (const TDescriptionError &error) {
        std::fprintf(stderr, "crossword: %s\n", error.what());
        return 1;
    } catch (const TScreenError &error) {
        std::fprintf(stderr, "crossword: %s\n", error.what());
        return 1;
    }
    return 0;
}
