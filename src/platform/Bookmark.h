#pragma once

#include <QByteArray>
#include <QString>

// Bookmark data for a granted folder (the home-folder grant kept under the
// user default "searchLocationKey"). There is no sandbox here to grant access
// through, so a bookmark only remembers the folder: it is an alias record.
class Bookmark
{
public:
    // Empty when nothing exists at the path.
    static QByteArray create(const QString &path);
    // The folder, or empty when it no longer exists or the data is malformed.
    // *stale says the item there is not the one bookmarked (make it anew).
    static QString resolve(const QByteArray &data, bool *stale = nullptr);
};
