// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// fonts.h: the fonts that descriptions name, as Qt fonts, and the faces that show them.
#pragma once

#include "description.h"

#include <QFont>
#include <QString>

#include <string>
#include <vector>

// The font of a description. Every control of one description shares one font object, so
// its face is looked up once. The font takes no glyphs from other faces: merging in fallback
// faces costs a fontconfig search per font, and the faces the windows name hold every
// character they show. FontShowing gives the merging font where text needs it.
QFont MakeFont(const TFontDescription &font);
// The font itself where its face has every character of text; otherwise the same font with
// fallback faces merged in for the missing characters.
QFont FontShowing(const QFont &font, const QString &text);
// The installed face that the font configuration shows for a family name and slant, asked of
// fontconfig as Qt's font database asks it for a family that is not installed; needs only
// fontconfig, so that it can be asked before Qt starts. Empty where nothing matches.
QString FaceShowing(const char *family, bool italic);
// Faces found ahead (by FaceShowing) for MakeFont, which then asks Qt's font database for
// none of them.
struct TKnownFace {
    std::string Family;
    bool Italic = false;
    QString Face;
};
void KnowFaces(const std::vector<TKnownFace> &faces);
// Whether the font configuration lists an installed face that has every character of text:
// without one, every text is drawn as boxes.
bool IsAnyFaceInstalledFor(const QString &text);
