#pragma once

#include <QString>

// Text helpers shared by the tools.
class StringAddition
{
public:
    // The cache key of a path: the upper-case hexadecimal MD5 of its UTF-8
    // bytes, followed by its last component without the extension.
    static QString MD5(const QString &text);

    // Path pieces, ignoring trailing separators. A leading dot belongs to the
    // name: ".profile" has no extension.
    static QString lastPathComponent(const QString &path);
    static QString pathExtension(const QString &path);
    static QString lastComponentWithoutExtension(const QString &path);
};
