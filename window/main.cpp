// main.cpp: the program block: creates the main window and the hidden dialog, then runs
// the message loop until the main window closes.
#include "application.h"
#include "unit1.h"
#include "unit2.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return 0;
}
