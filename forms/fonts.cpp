// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// fonts.cpp: the fonts that descriptions name, as Qt fonts, and the faces that show them.
#include "fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QList>

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>
#include <utility>

namespace {

QFont DescribedFont(const QString &family, const TFontDescription &font)
{
    QFont f(family);
    f.setPixelSize(font.Height);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// The faces found for described families and slants, ahead (KnowFaces) or on demand.
using FaceKey = std::pair<std::string, bool>;

std::map<FaceKey, QString> &Faces()
{
    static std::map<FaceKey, QString> faces;
    return faces;
}

// The face that shows a described family: the font system stands a metric twin in for a
// name that is not installed (Arial, Times New Roman). Finding it is a search through every
// installed face, so it is made once per name and slant (if it was not found ahead), and
// fonts are then asked of the face by its own name.
QString FaceFamily(const TFontDescription &font)
{
    const FaceKey key { font.Name, font.Italic };
    auto it = Faces().find(key);
    if (it == Faces().end())
        it = Faces()
                 .emplace(key,
                          QFontInfo(DescribedFont(QString::fromUtf8(font.Name), font)).family())
                 .first;
    return it->second;
}

} // namespace

QString FaceShowing(const char *family, bool italic)
{
    // The pattern of Qt's search for a family it lacks: the family and the slant, and the
    // user's languages before the configuration's substitutions, so that its rules for them
    // apply; the best match heads the list that Qt takes the first installed family of.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPattern *defaults = FcPatternCreate();
    FcDefaultSubstitute(defaults);
    FcValue language;
    if (FcPatternGet(defaults, FC_LANG, 0, &language) == FcResultMatch)
        FcPatternAdd(pattern, FC_LANG, language, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcPatternDestroy(defaults);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString face;
    FcChar8 *name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        face = QString::fromUtf8(reinterpret_cast<const char *>(name));
    if (match)
        FcPatternDestroy(match);
    return face;
}

void KnowFaces(const std::vector<TKnownFace> &faces)
{
    for (const TKnownFace &f : faces) {
        if (!f.Face.isEmpty())
            Faces().emplace(FaceKey { f.Family, f.Italic }, f.Face);
    }
}

QFont MakeFont(const TFontDescription &font)
{
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, QFont> fonts;
    const Key key { font.Name, font.Height, font.Bold, font.Italic };
    auto it = fonts.find(key);
    if (it == fonts.end())
        it = fonts.emplace(key, DescribedFont(FaceFamily(font), font)).first;
    return it->second;
}

QFont FontShowing(const QFont &font, const QString &text)
{
    if (!(font.styleStrategy() & QFont::NoFontMerging))
        return font;
    const QFontMetrics metrics(font);
    for (const char32_t ch : text.toUcs4()) {
        if (!metrics.inFontUcs4(ch)) {
            QFont merging = font;
            merging.setStyleStrategy(QFont::PreferDefault);
            return merging;
        }
    }
    return font;
}

bool IsAnyFaceInstalledFor(const QString &text)
{
    FcCharSet *needed = FcCharSetCreate();
    for (const char32_t ch : text.toUcs4())
        FcCharSetAddChar(needed, ch);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, needed);
    FcObjectSet *family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *faces = FcFontList(nullptr, pattern, family);
    const bool any = faces && faces->nfont > 0;
    if (faces)
        FcFontSetDestroy(faces);
    FcObjectSetDestroy(family);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(needed);
    return any;
}
