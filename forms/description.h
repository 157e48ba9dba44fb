// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// description.h: a window and its controls described as data, from which the window is built.
#pragma once

#include "colors.h"
#include "cp1251.h"

#include <span>
#include <string_view>

enum class TControlKind { Shape, Image, Label, Button, Manifest };
enum TAlignment { taLeftJustify, taRightJustify };
enum TAlign { alNone, alClient };
enum TBorderStyle { bsNone, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;

// Height is the character height in pixels, without the internal leading.
struct TFontDescription {
    const char *Name = "MS Sans Serif";
    int Height = 11;
    bool Bold = false;
    bool Italic = false;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;
};

// One control. Fields that a kind does not use keep their defaults.
struct TControlDescription {
    const char *Name = "";
    TControlKind Kind = TControlKind::Label;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    cp1251::Text Caption {};
    TFontDescription Font {};
    const char *Picture = nullptr; // a resource path
    bool AutoSize = false;
    bool Transparent = false;
    bool Visible = true;
    bool Enabled = true;
    bool WordWrap = false;
    TAlignment Alignment = taLeftJustify;
    TAlign Align = alNone;
    int TabOrder = -1;
    const char *OnClick = nullptr; // the name of the form's handler
};

struct TFormDescription {
    const char *Name = "";
    cp1251::Text Caption {};
    TBorderStyle BorderStyle = bsNone;
    TFormStyle FormStyle = fsNormal;
    TPosition Position = poDesigned;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TColor Color = clWhite;
    TFontDescription Font {};
    bool KeyPreview = false;
    const char *Icon = nullptr;
    // The names of the form's handlers bound to its own events; null for none.
    const char *OnActivate = nullptr;
    const char *OnCreate = nullptr;
    const char *OnDestroy = nullptr;
    const char *OnKeyPress = nullptr;
    std::span<const TControlDescription> Controls;
};

// The program's form descriptions, each registered where it is defined
// (`const bool registered = RegisterFormDescription(...)`): the application looks up the faces
// that their fonts name while Qt starts, before any form is built.
bool RegisterFormDescription(const TFormDescription &description);
std::span<const TFormDescription *const> RegisteredFormDescriptions();

// Whether exactly one control of description shows picture (a resource path): such a picture
// is decoded on a thread of its own, one that several show is decoded once and shared.
bool ShownByOneControl(const TFormDescription &description, std::string_view picture);
