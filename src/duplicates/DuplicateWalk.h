#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "platform/ScannedIdentity.h"

// The folder walk of a duplicate scan: depth-first over an explicit stack,
// last root first. A root that is a link is followed once, to the folder the
// user meant, and walked under its real path (removals never pass through a
// link); below the roots no link is followed. Every folder is walked once by
// (device, inode), however many roots or mounts reach it, so one folder is
// never its own duplicate. It takes only regular files that are not empty,
// not hidden, not below a "com.vantoria" path and not a second name of a file
// already taken (hard links free no space). Packages and bundles are walked
// like any folder.
//
// A folder below which the walk passed something over (a hidden entry, a
// link, an empty, special or unlistable item, a second hard link) is marked
// incomplete, and so is every folder above it: comparing it as a whole would
// compare only part of what removing it removes.
class DuplicateWalk
{
public:
    // Names live in one pool of the walk: a file costs a few bytes more
    // than its name.
    struct File
    {
        qint64 size = 0;
        qsizetype nameAt = 0;
        int nameLength = 0;
        int folder = 0; // index into folders
        // What the walk saw, for the removal to compare with (identityOf).
        int modifiedNsec = 0;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modified = 0;
    };
    struct FolderId
    {
        quint64 device = 0;
        quint64 inode = 0;
    };

    // Polled before every folder and entry; onFile is called with the full
    // path of each file taken, just after it is taken.
    DuplicateWalk(const std::atomic<bool> &stop, std::function<void(const QString &)> onFile);

    // Walks the roots. A root that is no folder (or a link to none) is
    // passed over; a folder met again is not walked again.
    void run(const QStringList &roots);

    // Every folder the walk listed, in the order it took them off the stack.
    const QStringList &folders() const { return m_folders; }
    // The folder each folder lies in, or -1 for a root.
    const QList<int> &parents() const { return m_parents; }
    const QList<bool> &incomplete() const { return m_incomplete; }
    const QList<FolderId> &folderIds() const { return m_folderIds; }
    // The files taken, in walk order.
    const QList<File> &files() const { return m_files; }
    QString filePath(int file) const;
    // What the walk saw of a file or a folder, as a removal compares it.
    ScannedIdentity identityOf(int file) const;
    ScannedIdentity folderIdentityOf(int folder) const;
    // Ended early by the stop flag.
    bool stopped() const { return m_stopped; }

    static QString join(const QString &folder, const QString &name);
    // The roots as the walk takes them: links and "." or ".." resolved to
    // the real path, repeats and folders inside another root left out; a
    // root that cannot be resolved stays as given (the walk passes it over).
    static QStringList realRoots(const QStringList &paths);

    // Marks the folder and every folder above it incomplete.
    void markIncomplete(int folder);

private:
    const std::atomic<bool> &m_stop;
    std::function<void(const QString &)> m_onFile;
    QStringList m_folders;
    QList<int> m_parents;
    QList<bool> m_incomplete;
    QList<FolderId> m_folderIds;
    QList<File> m_files;
    QString m_names;
    bool m_stopped = false;
};
