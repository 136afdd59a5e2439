#pragma once

#include <QList>
#include <QString>
#include <atomic>

// File-system access of the junk scan. Nothing here follows a symbolic link:
// a link is reported as a link and never entered, so every path the scan
// hands to the clean lies really inside its root. Cache trees hold hundreds of
// thousands of files, so the folder sum works on raw POSIX calls: one listing
// per folder, at most one lstat per entry and no allocation per file.
class JunkFolderWalk
{
public:
    struct Entry
    {
        QString name;
        bool isDir = false;
        bool isLink = false;
        bool isRegular = false; // a plain file: not a folder, link, device, pipe or socket
        qint64 size = 0;
        // From the same lstat: hard links and bind mounts share device and
        // inode; times are seconds since the epoch.
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modified = 0;
    };

    // The entries of one folder level in listing order, "." and ".." left
    // out; nothing when the folder cannot be listed or is a symbolic link.
    // Entries whose attributes cannot be read are left out, and so are
    // entries whose names are not valid text in the file-name encoding.
    static QList<Entry> list(const QString &folder);

    // The entry itself, without following a link; false when it does not exist.
    static bool entryAt(const QString &path, Entry *entry);

    // True when the path is a folder and neither it nor any folder between
    // `base` and it is a symbolic link (only `base` itself may be one).
    static bool isRealFolder(const QString &path, const QString &base = QString());

    // The sum of the tree below the folder, depth-first with an explicit
    // stack: links are neither entered nor counted, hidden entries count and
    // an empty file counts 1000 bytes. Partial once `cancelled` turns true;
    // 0 for a folder that is a link or not a folder.
    static qint64 directorySize(const QString &folder, const std::atomic<bool> *cancelled = nullptr);
};
