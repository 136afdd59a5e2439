/*
 * Turns a category's search roots into one sorted result list. scanFiles() drives it: the ignore
 * list is read once, category 0 first gathers the container caches, scanRoots() gathers the
 * entries of the given roots, then the list is sorted and reported. Both gatherers collect Found
 * entries first and pass them to addFound(), so the folder sums are taken in one batch before
 * items are made. The cancel flag is polled along the way, and how much a stop keeps depends on
 * where it is met.
 */
#include "ScanCode/ScanFileOperation.h"

#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "platform/ScannedIdentity.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"

ScanFileOperation::ScanFileOperation(const QList<ScanInputObject> &inputObjs, int module)
    : ScanOperation(module)
    , m_inputObjs(inputObjs)
{ }

void ScanFileOperation::main()
{
    scanFiles();
}

void ScanFileOperation::scanFiles()
{
    ScaneOuputObjectList list;
    const QSet<QString> ignore = readIgnoreList();
    if (module() == 0)
        addContainerCaches(list, ignore);
    // False drops the container caches already in the list too: nothing is reported.
    if (!scanRoots(list, ignore))
        return;
    sortItems(list);
    report(list);
}

bool ScanFileOperation::scanRoots(ScaneOuputObjectList &list, const QSet<QString> &ignore)
{
    const QString home = FileManagerAddation::homePath();
    QList<Found> found;
    for (const ScanInputObject &root : m_inputObjs) {
        // A stop between roots or entries keeps what was found so far: the files are still
        // reported, while addFound() leaves out the folders.
        if (isCancelled())
            break;
        JunkFolderWalk::Entry rootEntry;
        // A root with no path, with no entry behind it or that is itself a link yields nothing,
        // and the next root is tried.
        if (root.path().isEmpty() || !JunkFolderWalk::entryAt(root.path(), &rootEntry) || rootEntry.isLink)
            continue;
        if (!rootEntry.isDir) {
            if (isCancelled())
                return false;
            // The name filter holds for a root that is a file too: a file
            // named like the photo library is no photo cache.
            if (!root.key().isNull() && !rootEntry.name.contains(root.key()))
                continue;
            found.append({root.path(), rootEntry.name, false, rootEntry.size, root.isCheck()});
            continue;
        }
        // A root reached through a linked folder lies outside the home tree.
        if (!JunkFolderWalk::isRealFolder(root.path(), home))
            continue;
        const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(root.path(), nullptr, cancelFlag());
        for (const JunkFolderWalk::Entry &entry : entries) {
            if (isCancelled())
                break;
            if (entry.name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = root.path() + QLatin1Char('/') + entry.name;
            // A mount's root is no cache of the folder's: not offered, not counted.
            if (entry.isDir && DiskBoundary::stopsAt(path))
                continue;
            // Ignored paths are dropped before the post below, while an entry that fails the name
            // filter has its path posted first and is dropped after.
            if (ignore.contains(path))
                continue;
            postOnMain(QStringLiteral("PathUpdate"), path);
            if (!root.key().isNull() && !entry.name.contains(root.key()))
                continue;
            found.append({path, entry.name, entry.isDir, entry.size, root.isCheck()});
        }
    }
    addFound(list, found);
    return true;
}

void ScanFileOperation::addFound(ScaneOuputObjectList &list, const QList<Found> &found)
{
    // The folders are summed together, on several threads.
    QStringList folders;
    for (const Found &item : found) {
        if (item.isDir)
            folders.append(item.path);
    }
    const QList<qint64> sums = folderSizes(folders);
    // A Stop during the sums leaves them short, and a clean would then take a
    // whole folder while counting part of it: a folder is offered with its
    // whole size or not at all.
    const bool cut = !folders.isEmpty() && isCancelled();
    // Counts folders only, since sums has no slot for files. For a folder A, a file b and a folder
    // C, A takes sum 0, b its own size and C sum 1; value() gives 0 if the sums run short.
    qsizetype next = 0;
    for (const Found &item : found) {
        const qint64 size = item.isDir ? sums.value(next++) : item.size;
        if (!(item.isDir && cut))
            addScanObj(list, item.path, item.name, size, item.isCheck);
    }
}

void ScanFileOperation::addContainerCaches(ScaneOuputObjectList &list, const QSet<QString> &ignore)
{
    const QString home = FileManagerAddation::homePath();
    const QString containers = home + QStringLiteral("/Library/Containers");
    if (!JunkFolderWalk::isRealFolder(containers, home))
        return;
    QList<Found> found;
    for (const JunkFolderWalk::Entry &container : JunkFolderWalk::list(containers)) {
        // Unlike in scanRoots(), a stop here drops the caches gathered so far, files included.
        if (isCancelled())
            return;
        if (container.name.startsWith(QLatin1Char('.')) || !container.isDir)
            continue;
        const QString containerPath = containers + QLatin1Char('/') + container.name;
        const QString caches = containerPath + QStringLiteral("/Data/Library/Caches");
        // The way from home to the containers was checked above, so this check covers the part
        // below the container.
        if (!JunkFolderWalk::isRealFolder(caches, containerPath))
            continue;
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(caches)) {
            if (entry.name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = caches + QLatin1Char('/') + entry.name;
            if (entry.isDir && DiskBoundary::stopsAt(path))
                continue;
            if (ignore.contains(path))
                continue;
            found.append({path, entry.name, entry.isDir, entry.size, true});
        }
    }
    addFound(list, found);
}

QList<qint64> ScanFileOperation::folderSizes(const QStringList &paths)
{
    return JunkFolderWalk::directorySizes(paths, cancelFlag());
}

qint64 ScanFileOperation::folderSum(const QString &folder)
{
    // No cancel flag is passed, as this static sum belongs to no task; 0 when no sum comes back.
    return JunkFolderWalk::directorySizes({folder}).value(0);
}

void ScanFileOperation::addScanObj(ScaneOuputObjectList &list, const QString &path, const QString &name, qint64 fileSize, bool isCheck)
{
    ScaneOuputObjectPtr item = ScaneOuputObject::create();
    item->setFileSize(fileSize);
    item->setPath(path);
    item->setScanned(ScannedIdentity::of(path));
    item->setName(FileName::display(name));
    item->setIsCheck(isCheck);
    list.append(item);
    // Posted per item, so a listener gets single sizes and not a running total.
    postSize(fileSize);
}

void ScanFileOperation::sortItems(ScaneOuputObjectList &list)
{
    ItemSort::sort(list, &ScaneOuputObject::compare);
}
