#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/ScannedIdentity.h"

struct stat;

// What a folder held when it was looked at: every name below it, as a path
// relative to the folder, with what was seen of that item. The folder's own
// kind, device and inode are its caller's to check; a file written into it
// afterwards would otherwise go with it. A folder copy the duplicates scan
// compared goes only while it holds exactly the items the scan saw; a folder
// moved across disks goes only while it holds exactly what was copied.
class FolderContents
{
public:
    void add(const QString &relative, const ScannedIdentity &seen) { m_items.insert(relative, seen); }
    // An item as a copy took it; a file with more than one name keeps what
    // tells its own removals apart from a change (see holds).
    void add(const QString &relative, const struct stat &st);
    qsizetype count() const { return m_items.size(); }

    // The same items one level down, below `name` (itself recorded as
    // `seen`): a bundle that holds the compared folder and nothing else.
    FolderContents inside(const QString &name, const ScannedIdentity &seen) const;

    // How an item must match its record: as a scan saw it (ScannedIdentity's
    // changeFrom), or as a copy took it (sameVersion: the change time too).
    enum class Match { AsScanned, AsCopied };

    // Empty while the tree at `folder` holds exactly the recorded items,
    // each still the same as scanned; else why not. Links are never followed, nor is
    // anything on another disk (the folder then stays, whatever it holds).
    QString changeAt(const QString &folder) const;
    // The same for the entry `name` of the open folder `dir`.
    QString changeBelow(int dir, const QByteArray &name, Match match) const;

    // Whether `now` is still the item recorded at `relative` (the path's
    // bytes below the folder), as a copy took it. `namesGone` of a file's
    // names went in the removal asking (its other names in the folder): each
    // moved the change time and took one from the link count, which is then
    // no change of its own, while its mode and owner stay as they were.
    bool holds(const QByteArray &relative, const struct stat &now, int namesGone = 0) const;

private:
    struct Linked
    {
        quint64 links;
        quint32 mode;
        quint32 owner;
        quint32 group;
        qint64 changedSec;
        qint64 changedNsec;
    };
    QHash<QString, ScannedIdentity> m_items;
    QHash<QString, Linked> m_linked;
};
