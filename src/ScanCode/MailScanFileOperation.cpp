/*
 * Fills one list in two passes: the base class's scanRoots handles the input roots, then a
 * stack-driven walk adds the attachment files. Sorting waits until both passes are joined, so
 * their items end up in one order and go out in one report.
 */
#include "ScanCode/MailScanFileOperation.h"

#include "platform/DiskBoundary.h"
#include "platform/JunkFolderWalk.h"
#include "public/FileManagerAddation.h"

MailScanFileOperation::MailScanFileOperation(const QList<ScanInputObject> &inputObjs, int module)
    : ScanFileOperation(inputObjs, module)
{ }

void MailScanFileOperation::main()
{
    ScaneOuputObjectList list;
    // On false the task ends here: the walk is not started and nothing is reported.
    if (!scanRoots(list, readIgnoreList()))
        return;
    list += scanFileWithDeep(FileManagerAddation::homePath() + QStringLiteral("/Library/Mail"));
    sortItems(list);
    report(list);
}

ScaneOuputObjectList MailScanFileOperation::scanFileWithDeep(const QString &folder)
{
    ScaneOuputObjectList items;
    const QSet<QString> ignore = readIgnoreList();
    QStringList stack{folder};
    while (!stack.isEmpty()) {
        if (isCancelled())
            return items;
        const QString current = stack.takeLast();
        postOnMain(QStringLiteral("PathUpdate"), current);
        // Only the start folder can be reached through a link: listings
        // never enter one, so what they push are real folders.
        if (current == folder && !JunkFolderWalk::isRealFolder(folder, FileManagerAddation::homePath()))
            continue;
        // Tested on the whole path, so deeper levels count too: a file in Mail/A/Attachments/2 is
        // taken, one directly in Mail/A is only passed over.
        const bool inAttachments = current.contains(QLatin1String("Attachments"), Qt::CaseInsensitive);
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(current, nullptr, cancelFlag())) {
            if (isCancelled())
                return items;
            if (entry.name == QLatin1String(".DS_Store"))
                continue;
            const QString path = current + QLatin1Char('/') + entry.name;
            // An ignored folder is never pushed, which leaves out everything below it as well.
            if (ignore.contains(path))
                continue;
            // Nothing mounted below is offered.
            if (entry.isDir && DiskBoundary::stopsAt(path))
                continue;
            if (entry.isDir)
                stack.append(path);
            else if (inAttachments)
                addScanObj(items, path, entry.name, entry.size, true);
        }
    }
    return items;
}

QList<qint64> MailScanFileOperation::folderSizes(const QStringList &paths)
{
    // Mail downloads are few; links count by their own size here.
    QList<qint64> sizes;
    // Each path gets an entry even after a cancel, 0 from then on, so sizes stay aligned with
    // paths by index.
    for (const QString &path : paths)
        sizes.append(isCancelled() ? 0 : JunkFolderWalk::packageSize(path, cancelFlag()));
    return sizes;
}

qint64 MailScanFileOperation::folderSum(const QString &folder)
{
    return JunkFolderWalk::packageSize(folder);
}
