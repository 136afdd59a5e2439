#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "public/AttributedText.h"

// Text helpers shared by the tools.
class StringAddition
{
public:
    // The cache key of a path: the upper-case hexadecimal MD5 of its UTF-8
    // bytes, followed by its last component without the extension.
    static QString MD5(const QString &text);

    // The target path of an alias record (the "Alias" data of a login item),
    // or a null string. Null data gives null and touches nothing. Otherwise
    // *error is cleared, and on failure set to the resolver's status; *stale
    // is set only on success, to whether the record should be made anew.
    // Resolution never asks the user, so the no-interface option bit (256)
    // changes nothing here.
    static QString stringByResolvingBookmarkData(const QByteArray &data, unsigned options, bool *stale = nullptr, int *error = nullptr);

    // The text with letter spacing 1, where the first occurrence of part1 and
    // the last occurrence of part2 take the font and colour (and spacing 1)
    // instead. An empty or missing part is not highlighted.
    static AttributedText getAttrStr2(const QString &text, const QString &part1, const QString &part2, const AttributedText::Color &color,
        const AttributedText::Font &font);
    // The same, centred, without letter spacing.
    static AttributedText getAttrStrWithCentre(const QString &text, const QString &part1, const QString &part2,
        const AttributedText::Color &color, const AttributedText::Font &font);

    // Fills object placeholders as the translations write them: "%@" takes the
    // next argument, "%2$@" the second; "%%" is a percent sign. A missing
    // argument gives empty text, and an unused one is dropped.
    static QString stringWithFormat(const QString &format, const QStringList &arguments);

    // Path pieces, ignoring trailing separators. A leading dot belongs to the
    // name: ".profile" has no extension.
    static QString lastPathComponent(const QString &path);
    static QString pathExtension(const QString &path);
    static QString lastComponentWithoutExtension(const QString &path);
};
