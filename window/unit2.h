// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// unit2.h: the message dialog that shows a hint or the congratulation.
#pragma once

#include "form.h"

class TForm2 : public TForm {
public:
    TForm2();

    TLabel *Label1 = nullptr; // the message line
    TButton *Button1 = nullptr; // OK
    TImage *Image1 = nullptr;

    void Button1Click(TComponent *Sender);

protected:
    TNotifyEvent NotifyHandler(std::string_view name) override;
};

extern TForm2 *Form2;
