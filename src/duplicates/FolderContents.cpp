/*
 * Records what lay below a compared folder and later tells whether the tree on disk still matches
 * that record. fromWalk turns a finished walk into one flat map per requested folder, changeAt
 * lists the live tree afresh and checks it against such a map, and inside re-keys a map one level
 * deeper. The relative path is all that joins a recorded item to a live one, so the code that
 * builds keys and the code that looks them up must form paths alike.
 */
#include "duplicates/FolderContents.h"

#include "duplicates/DuplicateWalk.h"
#include "platform/DiskBoundary.h"
#include "platform/JunkFolderWalk.h"

namespace {

QString below(const QString &relative, const QString &name)
{
    return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
}

} // namespace

FolderContents FolderContents::inside(const QString &name, const ScannedIdentity &seen) const
{
    FolderContents moved;
    moved.add(name, seen);
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        moved.add(below(name, it.key()), it.value());
    return moved;
}

QString FolderContents::changeAt(const QString &folder) const
{
    static const QString changed = QStringLiteral("its contents changed since the scan");
    // An extra item fails its lookup at once, but a missing one shows only in this count: with
    // three items recorded and two met, the final comparison reports a change.
    qsizetype met = 0;
    // The empty relative path stands for the folder itself, which is listed but is not counted as
    // an item.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString relative = pending.takeLast();
        bool complete = true;
        const QList<JunkFolderWalk::Entry> entries
            = JunkFolderWalk::list(relative.isEmpty() ? folder : DuplicateWalk::join(folder, relative), &complete);
        // What cannot be listed cannot be shown to be unchanged.
        if (!complete)
            return changed;
        for (const JunkFolderWalk::Entry &entry : entries) {
            const QString name = below(relative, entry.name);
            // Never removed through: whatever was recorded, it stays.
            if (entry.isDir && DiskBoundary::stopsAt(DuplicateWalk::join(folder, name)))
                return DiskBoundary::insideReason();
            const auto seen = m_items.constFind(name);
            if (seen == m_items.cend() || !seen->changeFrom(ScannedIdentity::fromEntry(entry)).isEmpty())
                return changed;
            ++met;
            if (entry.isDir)
                pending.append(name);
        }
    }
    return met == m_items.size() ? QString() : changed;
}

QHash<int, FolderContents> FolderContents::fromWalk(const DuplicateWalk &walk, const QList<int> &folders)
{
    QHash<int, FolderContents> contents;
    if (folders.isEmpty())
        return contents;
    const QList<int> &parents = walk.parents();
    QList<QList<int>> subfolders(walk.folders().size());
    // A folder with a negative parent has no parent in the walk, so it is entered in no child
    // list.
    for (int folder = 0; folder < parents.size(); ++folder) {
        if (parents.at(folder) >= 0)
            subfolders[parents.at(folder)].append(folder);
    }
    QList<QList<int>> filesOf(walk.folders().size());
    for (int file = 0; file < walk.files().size(); ++file)
        filesOf[walk.files().at(file).folder].append(file);

    for (const int root : folders) {
        // An index given twice is gathered once.
        if (contents.contains(root))
            continue;
        FolderContents record;
        const QString &rootPath = walk.folders().at(root);
        // The characters to cut so that keys start below the root: "/a/b" gives 4 + 1, turning
        // "/a/b/c/d" into "c/d", while a root of "/" already ends in the separator and gives 1.
        const qsizetype prefix = rootPath.size() + (rootPath.endsWith(QLatin1Char('/')) ? 0 : 1);
        QList<int> pending{root};
        while (!pending.isEmpty()) {
            const int folder = pending.takeLast();
            if (folder != root)
                record.add(walk.folders().at(folder).mid(prefix), walk.folderIdentityOf(folder));
            for (const int file : filesOf.at(folder))
                record.add(walk.filePath(file).mid(prefix), walk.identityOf(file));
            pending += subfolders.at(folder);
        }
        contents.insert(root, record);
    }
    return contents;
}
