/*
 * Makes the sentences and fonts shown on the privacy screens. A text starts as an English key, is
 * looked up through ToolScreenStyle or LanguageSetting, and then has its count, or its browser
 * name and reason, put in. The lookup has to come before the filling, since a filled sentence
 * would no longer match its key. Nothing is kept between calls except one compiled pattern.
 */
#include "browser/ui/BrowserScreenText.h"

#include <QRegularExpression>

#include "public/LanguageSetting.h"
#include "toolscreen/ToolScreenStyle.h"

QString BrowserScreenText::localized(const char *englishKey)
{
    return ToolScreenStyle::localized(englishKey);
}

QFont BrowserScreenText::face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

QString BrowserScreenText::withCount(const QString &format, qint64 count)
{
    static const QRegularExpression placeholder(QStringLiteral("%(lld|ld|@)"));
    QString text = format;
    // A sentence without a placeholder comes back unchanged, so its count is dropped.
    const QRegularExpressionMatch match = placeholder.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString::number(count));
    return text;
}

QString BrowserScreenText::itemCount(qint64 count)
{
    // Zero takes the singular key: 0 fills "%ld item", 2 fills "%ld items".
    return withCount(localized(count > 1 ? "%ld items" : "%ld item"), count);
}

QString BrowserScreenText::unreadableStore(const BroswerManager::UnreadableStore &store)
{
    if (store.inUse)
        return localized("%@ is in use; close it and scan again").replace(QLatin1String("%@"), store.browser);
    // A store named neither cookies nor history falls through to the top sites sentence.
    const char *what = store.store == QLatin1String("cookies") ? "%1 cookies could not be read: %2"
        : store.store == QLatin1String("history")              ? "%1 history could not be read: %2"
                                                               : "%1 top sites could not be read: %2";
    // One pass, so a "%" in a text put in stays as it is.
    return localized(what).arg(store.browser, LanguageSetting::localizedString(BroswerManager::readWhy(store.reason)));
}

QString BrowserScreenText::uncleanedStore(const BroswerManager::UnreadableStore &store)
{
    const char *what = store.store == QLatin1String("cookies") ? "%1 cookies could not be cleaned: %2"
        : store.store == QLatin1String("history")              ? "%1 history could not be cleaned: %2"
                                                               : "%1 top sites could not be cleaned: %2";
    return localized(what).arg(store.browser, LanguageSetting::localizedString(BroswerManager::cleanWhy(store.reason)));
}
