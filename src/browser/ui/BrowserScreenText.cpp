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
    const QRegularExpressionMatch match = placeholder.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString::number(count));
    return text;
}

QString BrowserScreenText::itemCount(qint64 count)
{
    return withCount(localized(count > 1 ? "%ld items" : "%ld item"), count);
}

QString BrowserScreenText::unreadableStore(const BroswerManager::UnreadableStore &store)
{
    using Reason = SqliteDatabase::Reason;
    if (store.inUse)
        return localized("%@ is in use; close it and scan again").replace(QLatin1String("%@"), store.browser);
    const char *why = "it is damaged";
    switch (store.reason) {
    case Reason::NotRegular:
        why = "it is not a regular file";
        break;
    case Reason::Permission:
        why = "you have no permission to read it";
        break;
    case Reason::Journal:
        why = "its journal is not a regular file";
        break;
    case Reason::WriteAheadLog:
        why = "its write-ahead log is not a regular file";
        break;
    case Reason::SharedMemory:
        why = "its shared-memory file is not a regular file";
        break;
    case Reason::NotATable:
        why = "it does not hold the tables the browser keeps";
        break;
    case Reason::OverBudget:
        why = "reading it went on far too long";
        break;
    case Reason::TooLarge:
        why = "it holds far more than a browser writes";
        break;
    case Reason::Busy:
        why = "another program holds it";
        break;
    case Reason::None:
    case Reason::Stopped:
    case Reason::Full:
    case Reason::Damaged:
        break;
    }
    const char *what = store.store == QLatin1String("cookies") ? "%1 cookies could not be read: %2"
        : store.store == QLatin1String("history")              ? "%1 history could not be read: %2"
                                                               : "%1 top sites could not be read: %2";
    // One pass, so a "%" in a text put in stays as it is.
    return localized(what).arg(store.browser, localized(why));
}

QString BrowserScreenText::uncleanedStore(const BroswerManager::UnreadableStore &store)
{
    const char *what = store.store == QLatin1String("cookies") ? "%1 cookies could not be cleaned: %2"
        : store.store == QLatin1String("history")              ? "%1 history could not be cleaned: %2"
                                                               : "%1 top sites could not be cleaned: %2";
    return localized(what).arg(store.browser, LanguageSetting::localizedString(BroswerManager::cleanWhy(store.reason)));
}
