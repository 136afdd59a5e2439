/*
 * Forwards bookmarks to alias records, without passing on the resolver's status.
 */
#include "platform/Bookmark.h"

#include "platform/AliasRecord.h"

QByteArray Bookmark::create(const QString &path)
{
    return AliasRecord::encode(path);
}

QString Bookmark::resolve(const QByteArray &data, bool *stale)
{
    return AliasRecord::resolve(data, stale);
}
