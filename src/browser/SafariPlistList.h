#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "platform/OutsideFile.h"

// The list of entries under one key of a Safari property list (History.plist,
// TopSites.plist).
class SafariPlistList
{
public:
    // The entries, or none when the file is missing, cannot be read or holds
    // no such list (then logged).
    static QVariantList entries(const QString &path, const QString &key);
    // Takes one equal entry out of the file's list for each given entry, as the
    // file is now, and writes it back in its own form (binary or XML) with
    // every other key and entry kept, only over the file it read
    // (FileRewrite). The file is never deleted.
    // The positions in `removed` of the entries taken out: an entry that
    // changed since it was read stays. None (logged) when the file could not
    // be read or written; *why then says why (FileRewrite's words for a
    // write, readFailure's for a read), and is emptied otherwise.
    static QList<qsizetype> removeEntries(const QString &path, const QString &key, const QVariantList &removed, QString *why = nullptr);
    // Why a Safari file could not be read for a removal: gone, or the
    // reader's refusal ("it could not be read: Permission denied").
    static QString readFailure(const OutsideFile::Result &file);
};
