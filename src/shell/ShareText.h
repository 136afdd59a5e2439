#pragma once

#include <QString>
#include <QUrl>

// What the share menu sends: the clean total in words, and the e-mail that
// carries it.
class ShareText
{
public:
    // "Moravel clean %@ junk files for you" in the interface language, with
    // the total as a decimal size text.
    static QString text(qint64 cleanTotal);
    // "mailto:?subject=Moravel&body=<text>", UTF-8 and percent-encoded.
    static QUrl mailUrl(const QString &text);
};
