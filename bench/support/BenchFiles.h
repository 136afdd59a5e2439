#pragma once

#include <QByteArray>
#include <QString>

// The files of the benches' generated trees, written with plain system calls
// so that making a tree of many thousand files stays quick.
class BenchFiles
{
public:
    enum class Flush { No, ToDisk };

    // A file of `size` bytes of 'x'; with Flush::ToDisk synced before it returns.
    static bool writeFilled(const QByteArray &path, qint64 size, Flush flush = Flush::No);
    // A file of exactly these bytes.
    static bool writeBytes(const QString &path, const QByteArray &bytes);
    // The folder, made as needed, and `count` files in it named `stem` and
    // their number: every tenth empty, the others of a few bytes below `below`.
    static bool fillFolder(const QString &folder, int count, const QByteArray &stem, int below);
    // Application cache folders as the junk scan meets them,
    // caches/com.bench.appA/cacheF, filled as fillFolder does; `limit` files
    // in all when it is not negative. The files written, or -1.
    static qint64 buildCaches(const QString &caches, int apps, int foldersPerApp, int files, int below, qint64 limit = -1);
};
