// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// form1description.cpp: the main window's description. Positions are pixels at 96 per inch
// in the client area; font heights are character heights in pixels.
#include "form1description.h"

#include <array>

// The tables keep one control to a row or two, as a table reads best.
// clang-format off
namespace {

constexpr TFontDescription Arial(int height) { return { "Arial", height, false, false, clWindowText, RUSSIAN_CHARSET }; }
constexpr TFontDescription Heading(int height) { return { "Times New Roman", height, true, true, clMaroon, RUSSIAN_CHARSET }; }

// Row i's number label, right-justified beside where the board set-up moves it.
constexpr TControlDescription NumberLabel(const char *name, cp1251::Text caption, int i)
{
    return { .Name = name, .Kind = TControlKind::Label, .Left = 140, .Top = 85 + 31 * (i - 1),
             .Width = 32, .Height = 22, .Caption = caption, .Font = Arial(19),
             .Transparent = true, .Alignment = taRightJustify };
}

// Row i's thumbs-up mark, hidden until a check finds the row right.
constexpr TControlDescription Mark(const char *name, int i)
{
    return { .Name = name, .Kind = TControlKind::Image, .Left = 104, .Top = 75 + 31 * (i - 1),
             .Width = 31, .Height = 30, .Picture = ":/pictures/mark.gif", .AutoSize = true,
             .Transparent = true, .Visible = false };
}

// Clue line i. The lines stand 16 apart but are 18 high, so each overlaps the next; a
// clue too long for one line shows its first line only.
constexpr TControlDescription ClueLine(const char *name, cp1251::Text placeholder, int i)
{
    return { .Name = name, .Kind = TControlKind::Label, .Left = 72, .Top = 512 + 16 * (i - 1),
             .Width = 881, .Height = 18, .Caption = placeholder, .Font = Arial(16),
             .Transparent = true, .WordWrap = true };
}

constexpr TControlDescription Button(const char *name, cp1251::Text caption, int left, int tabOrder,
                                     const char *onClick)
{
    return { .Name = name, .Kind = TControlKind::Button, .Left = left, .Top = 576, .Width = 99,
             .Height = 25, .Caption = caption, .Font = Arial(16), .TabOrder = tabOrder,
             .OnClick = onClick };
}

constexpr std::array Controls = {
    TControlDescription { .Name = "Shape1", .Kind = TControlKind::Shape, .Left = 0, .Top = 0,
                          .Width = 1020, .Height = 716, .Align = alClient },
    TControlDescription { .Name = "Image2", .Kind = TControlKind::Image, .Left = 4, .Top = 4,
                          .Width = 1012, .Height = 756, .Picture = ":/pictures/background.jpg",
                          .AutoSize = true },
    TControlDescription { .Name = "Label1", .Kind = TControlKind::Label, .Left = 656, .Top = 122,
                          .Width = 308, .Height = 16, .Caption = u8"Label1",
                          .Font = Arial(13), .AutoSize = true, .Transparent = true, .Enabled = false },
    TControlDescription { .Name = "Label2", .Kind = TControlKind::Label, .Left = 64, .Top = 60,
                          .Width = 897, .Height = 43, .Caption = u8"Label2", .Font = Heading(37),
                          .Transparent = true },
    NumberLabel("c1", u8"1.", 1),
    NumberLabel("c2", u8"2.", 2),
    NumberLabel("c3", u8"3.", 3),
    NumberLabel("c4", u8"4.", 4),
    NumberLabel("c5", u8"5.", 5),
    NumberLabel("c6", u8"6.", 6),
    NumberLabel("c7", u8"7.", 7),
    NumberLabel("c8", u8"8.", 8),
    NumberLabel("c9", u8"9.", 9),
    NumberLabel("c10", u8"10.", 10),
    Mark("v1", 1),
    Mark("v2", 2),
    Mark("v3", 3),
    Mark("v4", 4),
    Mark("v5", 5),
    Mark("v6", 6),
    Mark("v7", 7),
    Mark("v8", 8),
    Mark("v9", 9),
    Mark("v10", 10),
    ClueLine("Lbl1", u8"Lbl1", 1),
    TControlDescription { .Name = "Label3", .Kind = TControlKind::Label, .Left = 72, .Top = 480,
                          .Width = 850, .Height = 25, .Caption = u8"по горизонтали", .Font = Heading(21),
                          .Transparent = true, .WordWrap = true },
    ClueLine("Lbl2", u8"Lbl2", 2),
    ClueLine("Lbl3", u8"Lbl3", 3),
    ClueLine("Lbl4", u8"Lbl4", 4),
    ClueLine("Lbl5", u8"Lbl5", 5),
    ClueLine("Lbl6", u8"Lbl6", 6),
    ClueLine("Lbl7", u8"Lbl7", 7),
    ClueLine("Lbl8", u8"Lbl8", 8),
    ClueLine("Lbl9", u8"Lbl9", 9),
    ClueLine("Lbl10", u8"Lbl10", 10),
    Button("Button1", u8"подсказка", 632, 0, "Button1Click"),
    Button("Button2", u8"закрыть", 856, 1, "Button2Click"),
    TControlDescription { .Name = "XPManifest1", .Kind = TControlKind::Manifest },
};

} // namespace

const TFormDescription Form1Description = {
    .Name = "Form1",
    .Caption = u8"Вестарица",
    .BorderStyle = bsNone,
    .FormStyle = fsStayOnTop,
    .Position = poScreenCenter,
    .Left = 231,
    .Top = 162,
    .ClientWidth = 1020,
    .ClientHeight = 716,
    .Color = clWhite,
    .Font = { "MS Sans Serif", 11, false, false, clWindowText, DEFAULT_CHARSET },
    .KeyPreview = true,
    .Icon = ":/pictures/icon.ico",
    .OnActivate = "FormActivate",
    .OnCreate = "FormCreate",
    .OnDestroy = "FormDestroy",
    .OnKeyPress = "FormKeyPress",
    .Controls = Controls,
};
// clang-format on

namespace {

[[maybe_unused]] const bool registered = RegisterFormDescription(Form1Description);

} // namespace
