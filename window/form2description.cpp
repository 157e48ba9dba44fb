// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form2description.cpp: the message dialog's description: a line of text, a picture that is
// painted over the text's right part, and the OK button.
#include "form2description.h"

#include <array>

// The tables keep one control to a row or two, as a table reads best.
// clang-format off
namespace {

constexpr std::array Controls = {
    // Sized to its text; it grows to the right and disappears under the picture at x 240.
    TControlDescription { .Name = "Label1", .Kind = TControlKind::Label, .Left = 8, .Top = 16,
                          .Width = 219, .Height = 19, .Caption = u8"С подсказкой и я бы сумел!",
                          .Font = { "Arial", 16, true, false, clWindowText, RUSSIAN_CHARSET },
                          .AutoSize = true },
    TControlDescription { .Name = "Image1", .Kind = TControlKind::Image, .Left = 240, .Top = 8,
                          .Width = 150, .Height = 150, .Picture = ":/pictures/dialog.jpg",
                          .AutoSize = true },
    // The Cyrillic О and К.
    TControlDescription { .Name = "Button1", .Kind = TControlKind::Button, .Left = 152, .Top = 136,
                          .Width = 75, .Height = 25, .Caption = u8"ОК",
                          .Font = { "Arial", 16, false, false, clWindowText, RUSSIAN_CHARSET },
                          .TabOrder = 0, .OnClick = "Button1Click" },
};

} // namespace

const TFormDescription Form2Description = {
    .Name = "Form2",
    .Caption = u8"Form2",
    .BorderStyle = bsToolWindow,
    .FormStyle = fsNormal,
    .Position = poScreenCenter,
    .Left = 305,
    .Top = 147,
    .ClientWidth = 400,
    .ClientHeight = 174,
    .Color = clWhite,
    .Font = { "MS Sans Serif", 11, false, false, clWindowText, DEFAULT_CHARSET },
    .KeyPreview = false,
    .Controls = Controls,
};
// clang-format on

namespace {

[[maybe_unused]] const bool registered = RegisterFormDescription(Form2Description);

} // namespace
