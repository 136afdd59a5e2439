/*
 * Doubles each "&", so "A & B" becomes "A && B"; apply it once per title.
 */
#include "platform/ui/MenuText.h"

QString MenuText::label(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}
