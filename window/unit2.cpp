// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// unit2.cpp: the message dialog. Its users set the caption and the text, then show it
// modally; OK, Enter, the blank or the close box close it.
#include "unit2.h"

#include "form2description.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2()
{
    LoadDescription(Form2Description);
    Label1 = Find<TLabel>("Label1");
    Button1 = Find<TButton>("Button1");
    Image1 = Find<TImage>("Image1");
}

TNotifyEvent TForm2::NotifyHandler(std::string_view name)
{
    if (name == "Button1Click")
        return [this](TComponent *Sender) {
            Button1Click(Sender);
        };
    return {};
}

void TForm2::Button1Click(TComponent *)
{
    Close();
}
