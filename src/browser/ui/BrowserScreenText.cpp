#include "browser/ui/BrowserScreenText.h"

#include <QRegularExpression>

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
