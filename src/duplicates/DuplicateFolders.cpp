/*
 * Finds folders with equal file contents in a finished walk, and presents a group as application
 * bundles when each compared folder is the sole item in its bundle. folderGroups gives files an
 * identity from their confirmed file groups, gathers these per folder in DirObj records and groups
 * the records that compare equal. It then drops copies nested in other copies, takes files inside
 * folder copies out of their file groups, and attaches what contentsOf collects from the walk. The
 * file groups passed in are changed in place.
 */
#include "duplicates/DuplicateFolders.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

#include "duplicates/DirObj.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateWalk.h"
#include "platform/ConsoleLog.h"
#include "platform/FolderContents.h"
#include "platform/JunkFolderWalk.h"

namespace {

// Runs after the grouping, where an unmatched folder stands alone in its group, and again after
// the passes that take copies out.
void dropSmall(FileArrayList &groups)
{
    groups.removeIf([](const FileArrayPtr &group) { return group->count() < 2; });
}

// "/a/b" gives "/a", while "/a" or a name without a slash gives an empty string. The root is never
// returned, and the empty string ends the climb in folderGroups.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : path.left(slash);
}

// The compared folder is the only thing in its bundle: removing the bundle
// then removes nothing that was not compared.
bool isWholeBundle(const QString &folder)
{
    const QString bundle = parentOf(folder);
    if (bundle.isEmpty() || !DuplicateFile::isApp(bundle))
        return false;
    // The bundle is listed from disk at this moment, not taken from the walk, so an item beside
    // the compared folder counts even if the walk recorded nothing of it. An empty listing gives
    // false.
    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(bundle);
    return entries.size() == 1 && DuplicateWalk::join(bundle, entries.first().name) == folder;
}

// The contents of each of `folders` (walk folder indices), from what the
// walk listed: only meaningful for folders the walk saw completely.
QHash<int, FolderContents> contentsOf(const DuplicateWalk &walk, const QList<int> &folders)
{
    QHash<int, FolderContents> contents;
    if (folders.isEmpty())
        return contents;
    const QList<int> &parents = walk.parents();
    // The walk links folders upwards only. The links are turned round once here, and the files
    // sorted by folder, to spare a search through the whole walk for each root.
    QList<QList<int>> subfolders(walk.folders().size());
    for (int folder = 0; folder < parents.size(); ++folder) {
        if (parents.at(folder) >= 0)
            subfolders[parents.at(folder)].append(folder);
    }
    QList<QList<int>> filesOf(walk.folders().size());
    for (int file = 0; file < walk.files().size(); ++file)
        filesOf[walk.files().at(file).folder].append(file);

    for (const int root : folders) {
        if (contents.contains(root))
            continue;
        FolderContents record;
        const QString &rootPath = walk.folders().at(root);
        // For "/a/b" the prefix is 5, so "/a/b/c/d.txt" becomes "c/d.txt". A root path that ends
        // in a slash already includes the separator.
        const qsizetype prefix = rootPath.size() + (rootPath.endsWith(QLatin1Char('/')) ? 0 : 1);
        QList<int> pending{root};
        while (!pending.isEmpty()) {
            const int folder = pending.takeLast();
            // The root is left out: its relative path would be empty, and its identity is kept on
            // the copy itself.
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

} // namespace

// No file name or subfolder path goes into a record, so folders with the same contents under
// different names can still match. walkIndex must return the copy's index in walk.files().
FileArrayList DuplicateFolders::folderGroups(
    const DuplicateWalk &walk, const FileArrayList &fileGroups, const std::function<int(const DupFileInfoPtr &)> &walkIndex)
{
    const QList<DuplicateWalk::File> &files = walk.files();
    const QList<int> &parents = walk.parents();
    const QList<bool> &incomplete = walk.incomplete();

    // The content identity of each file: its group's, or its own.
    QHash<int, QPair<int, DupFileInfoPtr>> groupOf;
    for (int g = 0; g < fileGroups.size(); ++g) {
        for (const DupFileInfoPtr &copy : fileGroups.at(g)->array())
            groupOf.insert(walkIndex(copy), {g, copy});
    }

    // A folder gets a record once a file of its own is met; the file counts
    // for its folder and the folders above it up to the first incomplete one.
    QList<int> recordFolder;
    QList<int> recordOf(walk.folders().size(), -1);
    const auto forEachRecord = [&](const std::function<void(int file, int record)> &count) {
        for (int file = 0; file < files.size(); ++file) {
            const int folder = files.at(file).folder;
            if (incomplete.at(folder))
                continue;
            if (recordOf.at(folder) < 0) {
                recordOf[folder] = static_cast<int>(recordFolder.size());
                recordFolder.append(folder);
            }
            // A file in "/a/b/c" counts for c, then for b and a where they have records. A folder
            // without a record is passed over and does not end the climb.
            for (int above = folder; above >= 0 && !incomplete.at(above); above = parents.at(above)) {
                if (recordOf.at(above) >= 0)
                    count(file, recordOf.at(above));
            }
        }
    };
    // Only records alike in size and file count can be equal: the others
    // need no identities.
    std::vector<QPair<qint64, qsizetype>> shapes;
    forEachRecord([&](int file, int record) {
        if (size_t(record) >= shapes.size())
            shapes.resize(size_t(record) + 1);
        // Files of 30 and 70 bytes give the shape (100, 2), which a folder holding one file of 100
        // bytes, (100, 1), does not share.
        shapes[size_t(record)].first += files.at(file).size;
        ++shapes[size_t(record)].second;
    });
    QHash<QPair<qint64, qsizetype>, int> shapeCount;
    for (const auto &shape : shapes)
        ++shapeCount[shape];

    // A shape met once leaves a null slot, which keeps the indices in step with recordFolder; the
    // later loops skip it.
    std::vector<std::unique_ptr<DirObj>> records(shapes.size());
    for (size_t r = 0; r < shapes.size(); ++r) {
        if (shapeCount.value(shapes.at(r)) >= 2)
            records[r] = std::make_unique<DirObj>();
    }
    QString identity;
    int identityOf = -1;
    forEachRecord([&](int file, int r) {
        DirObj *record = records.at(size_t(r)).get();
        if (!record)
            return;
        const auto group = groupOf.constFind(file);
        // The same file arrives several times in a row as the climb goes up, so its text is built
        // once. Copies in group 3 share "g3"; an ungrouped file 12 gets "f12", which no other file
        // has, so its folder matches no other. The letter keeps group 3 and file 3 apart.
        if (identityOf != file) {
            identity = group == groupOf.cend() ? QStringLiteral("f%1\n").arg(file) : QStringLiteral("g%1\n").arg(group->first);
            identityOf = file;
        }
        record->addFile(files.at(file).size, identity, group == groupOf.cend() ? nullptr : group->second);
    });

    FileArrayList groups;
    // Keyed by the copy object, because the path of a bundle copy changes below while its walk
    // folder is still needed.
    QHash<const DupFileInfo *, int> walkFolderOf;
    QHash<QPair<qint64, qsizetype>, FileArrayList> bySizeAndCount;
    for (size_t r = 0; r < records.size(); ++r) {
        DirObj *record = records.at(r).get();
        if (!record)
            continue;
        const int folder = recordFolder.at(int(r));
        const DupFileInfoPtr copy = DupFileInfo::create(walk.folders().at(folder), record->size());
        copy->setScanned(walk.folderIdentityOf(folder));
        // The copy only borrows the record, which `records` owns until this function returns;
        // hence the reset to null at the end.
        copy->setDir(record);
        walkFolderOf.insert(copy.get(), folder);
        FileArrayList &candidates = bySizeAndCount[{record->size(), record->files().size()}];
        // Comparing with the first copy is enough, since the others joined by being equal to it.
        const auto same = std::find_if(candidates.cbegin(), candidates.cend(),
            [record](const FileArrayPtr &group) { return group->objectAtIndex(0)->dir()->isEqual(*record); });
        if (same != candidates.cend()) {
            (*same)->addObject(copy);
            record->setIsDelete(true);
            continue;
        }
        const FileArrayPtr group = FileArray::create();
        group->setKind(FileArray::Folder);
        group->addObject(copy);
        groups.append(group);
        candidates.append(group);
    }
    ConsoleLog::log(QStringLiteral("handle folder start 2"));
    dropSmall(groups);

    ConsoleLog::log(QStringLiteral("handle folder start 3"));
    // Paths are collected from the groups before any copy is taken out, so the order of the groups
    // does not affect which copies count as nested.
    QSet<QString> copyPaths;
    for (const FileArrayPtr &group : std::as_const(groups)) {
        for (const DupFileInfoPtr &copy : group->array())
            copyPaths.insert(copy->path());
    }
    for (const FileArrayPtr &group : std::as_const(groups)) {
        DupFileInfoList inner;
        for (const DupFileInfoPtr &copy : group->array()) {
            // If "/a/x" and "/b/x" are copies, "/a/x/sub" and "/b/x/sub" are both inner; a group
            // of just these two empties and is dropped, as the outer folders already cover it.
            for (QString above = parentOf(copy->path()); !above.isEmpty(); above = parentOf(above)) {
                if (copyPaths.contains(above)) {
                    copy->setIsRemove(true);
                    inner.append(copy);
                    break;
                }
            }
        }
        // Done after the loop, so that the group does not change while its copies are being gone
        // through.
        group->removeObjectsInArray(inner);
    }
    ConsoleLog::log(QStringLiteral("handle folder start 4"));
    dropSmall(groups);

    for (const FileArrayPtr &group : std::as_const(groups)) {
        bool allBundles = true;
        for (const DupFileInfoPtr &copy : group->array()) {
            // Keeps a file from being listed both by itself and within its folder. A file group
            // may be left with fewer than two copies, since dropSmall is applied here to the
            // folder groups alone.
            for (const DupFileInfoPtr &file : copy->dir()->imageFiles()) {
                if (const FileArrayPtr fileGroup = file->array())
                    fileGroup->removeObject(file);
            }
            // One folder that is not its whole bundle keeps the entire group as folders, and after
            // it no further bundle is listed.
            allBundles = allBundles && isWholeBundle(copy->path());
        }
        if (allBundles) {
            // The bundle is what goes: it is recorded as it is now.
            DupFileInfoList unreadable;
            for (const DupFileInfoPtr &copy : group->array()) {
                // "/A/X.app/Contents" becomes "/A/X.app". The identity set from the walk belongs
                // to the inner folder, so the bundle needs its own; a copy whose recording fails
                // leaves the group.
                copy->setPath(parentOf(copy->path()));
                if (!copy->recordFromDisk())
                    unreadable.append(copy);
            }
            group->removeObjectsInArray(unreadable);
            group->setKind(FileArray::Application);
        }
    }
    // Comes before the contents are gathered, so nothing is collected for groups that lost their
    // copies as unreadable.
    dropSmall(groups);
    // Each copy keeps what the walk saw below it, for the removal to check
    // again; the records go with this pass.
    QList<int> copyFolders;
    for (const FileArrayPtr &group : std::as_const(groups)) {
        for (const DupFileInfoPtr &copy : group->array())
            copyFolders.append(walkFolderOf.value(copy.get()));
    }
    const QHash<int, FolderContents> contents = contentsOf(walk, copyFolders);
    for (const FileArrayPtr &group : std::as_const(groups)) {
        for (const DupFileInfoPtr &copy : group->array()) {
            const int folder = walkFolderOf.value(copy.get());
            FolderContents held = contents.value(folder);
            if (group->kind() == FileArray::Application) {
                const QString &compared = walk.folders().at(folder);
                // The recorded paths start below the compared folder, but the copy is now the
                // bundle, so they are placed under the folder's name, such as "Contents". Its
                // identity is passed too, because contentsOf leaves the root out.
                held = held.inside(compared.mid(compared.lastIndexOf(QLatin1Char('/')) + 1), walk.folderIdentityOf(folder));
            }
            copy->setContents(std::make_shared<const FolderContents>(std::move(held)));
            copy->setDir(nullptr);
        }
    }
    return groups;
}
