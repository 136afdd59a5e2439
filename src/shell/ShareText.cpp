/*
 * Puts the cleaned size into the localized share sentence and wraps a text in a mail link.
 */
#include "shell/ShareText.h"

#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

QString ShareText::text(qint64 cleanTotal)
{
    return StringAddition::stringWithFormat(LanguageSetting::localizedString(QStringLiteral("Moravel clean %@ junk files for you")),
        {CommonFunction::getSizeString(cleanTotal)});
}

QUrl ShareText::mailUrl(const QString &text)
{
    // Encoding turns "&" into "%26", so the text cannot end the body field early.
    const QByteArray body = QUrl::toPercentEncoding(text);
    return QUrl(QStringLiteral("mailto:?subject=Moravel&body=") + QString::fromLatin1(body), QUrl::StrictMode);
}
