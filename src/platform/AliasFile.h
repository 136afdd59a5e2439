#pragma once

#include <QByteArray>
#include <QString>

// Alias files: regular files whose whole content is an alias record (see
// AliasRecord), recognised by the record's magic header. Symbolic links are
// not alias files.
class AliasFile
{
public:
    // A regular file (not a link to one) that begins with the record magic.
    static bool isAliasFile(const QString &path);
    // Makes a record for the target and writes it as the alias file, replacing
    // an alias file or regular file at that path. False, with the old file
    // untouched, when the target does not exist or the alias path is a folder
    // or a symbolic link or cannot be written.
    static bool write(const QString &aliasPath, const QString &targetPath);
    // The record bytes of an alias file; empty when it is none.
    static QByteArray read(const QString &path);
    // AliasRecord::resolve of read(path).
    static QString resolve(const QString &aliasPath, bool *stale = nullptr, int *status = nullptr);
};
