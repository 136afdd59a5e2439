/*
 * Builds fonts from two separate inputs: the ending of the face name gives the weight, and the
 * interface language gives the family order. The face name itself does not go into the font. A
 * language code set here is shared by all callers under a lock and, unless empty, overrides the
 * one from LanguageSetting.
 */
#include "public/ui/FontMapping.h"

#include <QMutex>

#include "public/LanguageSetting.h"

namespace {

QMutex g_lock;
QString g_language; // empty: follow the interface language

} // namespace

QFont FontMapping::font(const QString &faceName, qreal size)
{
    installSubstitutions();
    QFont f;
    f.setFamilies(families());
    f.setWeight(weightOf(faceName));
    f.setStyleHint(QFont::SansSerif);
    // A pixel size must be above zero, so 0.4, which rounds to 0, becomes 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setKerning(true);
    return f;
}

QFont FontMapping::systemFont(qreal size)
{
    return font(QStringLiteral("Helvetica Neue"), size);
}

QFont FontMapping::defaultTextFont()
{
    return font(QStringLiteral("Helvetica"), 12);
}

QFont::Weight FontMapping::weightOf(const QString &faceName)
{
    const QString face = faceName.trimmed().toLower();
    // Tested before "light", since "Helvetica Neue UltraLight" ends with both and would otherwise
    // come out as Light.
    if (face.endsWith(QLatin1String("ultralight")))
        return QFont::ExtraLight;
    if (face.endsWith(QLatin1String("thin")))
        return QFont::Thin;
    if (face.endsWith(QLatin1String("light")))
        return QFont::Light;
    if (face.endsWith(QLatin1String("medium")))
        return QFont::Medium;
    if (face.endsWith(QLatin1String("bold")))
        return QFont::Bold;
    return QFont::Normal;
}

QStringList FontMapping::families()
{
    const QString language = interfaceLanguage();
    // Inter has the thin and light weights the named faces ask for; Noto Sans
    // and Noto Sans CJK cover the scripts it lacks.
    QStringList list{QStringLiteral("Inter"), QStringLiteral("Noto Sans")};
    if (language.startsWith(QLatin1String("zh")))
        list << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Sans CJK JP");
    else
        list << QStringLiteral("Noto Sans CJK JP") << QStringLiteral("Noto Sans CJK SC");
    return list;
}

void FontMapping::setInterfaceLanguage(const QString &code)
{
    QMutexLocker locker(&g_lock);
    g_language = code;
}

QString FontMapping::interfaceLanguage()
{
    {
        // The inner block ends the lock before LanguageSetting is called, so that call never runs
        // with it held.
        QMutexLocker locker(&g_lock);
        if (!g_language.isEmpty())
            return g_language;
    }
    return LanguageSetting::languageBundle()->code();
}

void FontMapping::installSubstitutions()
{
    // A static local is initialised once, even with several threads arriving together; later calls
    // pass straight through.
    static const bool done = [] {
        const QStringList faces{QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica Neue Light"),
            QStringLiteral("Helvetica Neue Thin"), QStringLiteral("Helvetica Neue UltraLight"), QStringLiteral("Lucida Grande"),
            QStringLiteral("Helvetica")};
        for (const QString &face : faces)
            QFont::insertSubstitutions(face, families());
        return true;
    }();
    Q_UNUSED(done);
}
