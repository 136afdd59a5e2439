#pragma once

#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>

// The bundles Moravel itself moved into the Trash. The uninstaller's "Move
// to Trash" has already offered the bundle's leftovers, and the rows the user
// left unchecked were left on purpose, so the Trash watcher must not offer
// them again and remove them at once.
//
// A bundle is known by its device and inode, noted before the move (a
// rename keeps them, so a watcher that looks while the move runs knows it
// too), and by where it went (a copy across devices is a new inode). Kept for
// the process: the set grows by one entry per bundle Moravel trashed.
//
// Threads: any; one process-wide set under its own lock.
class OwnTrashMoves
{
public:
    static OwnTrashMoves &shared();

    // The bundle about to be moved; nothing when nothing is there.
    void noteBefore(const QString &bundlePath);
    // Where the bundle went (FileRemover::moveToTrash's answer).
    void noteAfter(const QString &trashedPath);
    // The entry at the path (a link is never followed) is one of them.
    bool contains(const QString &path) const;
    void clear();

private:
    mutable QMutex m_lock;
    QSet<QString> m_paths;
    QSet<QPair<quint64, quint64>> m_files;
};
