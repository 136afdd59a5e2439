#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "platform/ScannedIdentity.h"

class DuplicateWalk;

// What a folder copy held when its scan compared it: every name below it,
// as a path relative to the folder, with what the walk saw of that item.
// Only the folder's own kind, device and inode are checked by the copy's
// ScannedIdentity; a file written into a copy after the scan would otherwise
// go with it. A folder copy goes only while it holds exactly these items,
// each still the one the scan saw.
class FolderContents
{
public:
    void add(const QString &relative, const ScannedIdentity &seen) { m_items.insert(relative, seen); }
    qsizetype count() const { return m_items.size(); }

    // The same items one level down, below `name` (itself recorded as
    // `seen`): a bundle that holds the compared folder and nothing else.
    FolderContents inside(const QString &name, const ScannedIdentity &seen) const;

    // Empty while the tree at `folder` holds exactly the recorded items,
    // each still the same; else why not. Links are never followed, nor is a
    // folder on another disk (the copy then stays, whatever it holds).
    QString changeAt(const QString &folder) const;

    // The contents of each of `folders` (walk folder indices), from what the
    // walk listed: only meaningful for folders the walk saw completely.
    static QHash<int, FolderContents> fromWalk(const DuplicateWalk &walk, const QList<int> &folders);

private:
    QHash<QString, ScannedIdentity> m_items;
};
