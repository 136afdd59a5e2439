#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes; most are UTF-8 text, some are not. A path decoded
// here keeps every byte: a byte that is not part of valid UTF-8 becomes the
// lone code unit U+DC80 + byte, which no valid name decodes to, and encode()
// turns it back into that byte. So a path can travel as a QString from the
// walk to the removal and still name the file on disk. Only the screen sees
// a lossy form (display()).
class FileName
{
public:
    static QString decode(const char *bytes, qsizetype length);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
    static QByteArray encode(const QString &path);
    // The path for people to read: kept bytes show as U+FFFD.
    static QString display(const QString &path);
    // True when the path holds a byte that is not valid text.
    static bool hasRawBytes(const QString &path);
    // Makes the folder that holds `file` and those above it, by their bytes;
    // false with errno set when one cannot be made.
    static bool makeFolderOf(const QString &file);
};
