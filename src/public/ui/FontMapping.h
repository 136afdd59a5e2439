#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The one place where the font faces the screens name become fonts on this
// system: "Helvetica Neue" (and its Light, Thin and UltraLight faces) and
// "Lucida Grande" map to Inter at the matching weight, with Noto Sans and Noto
// Sans CJK behind it for other scripts and for Japanese and Chinese text. Sizes are in points of the screen
// layout, which are pixels here, so a font fits the frames laid out for it.
class FontMapping
{
public:
    // A named face at a size: "Helvetica Neue Light" 12 and the like.
    static QFont font(const QString &faceName, qreal size);
    // The plain interface font of a size.
    static QFont systemFont(qreal size);
    // The font of text that carries no font of its own.
    static QFont defaultTextFont();

    // The weight a face name asks for.
    static QFont::Weight weightOf(const QString &faceName);
    // The font families in the order they are tried for the interface language.
    static QStringList families();

    // Makes the named faces resolve to the mapped families wherever a font is
    // asked for by family name (rich text, QFont("Lucida Grande")). Done on
    // the first mapped font; idempotent.
    static void installSubstitutions();

    // "en", "ja" or "zh-Hans": decides which CJK face comes first. Without a
    // code set here, the interface language of LanguageSetting decides.
    static void setInterfaceLanguage(const QString &code);
    static QString interfaceLanguage();
};
