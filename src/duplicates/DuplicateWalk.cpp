/*
 * Lists the folders and files below a set of roots and remembers what it saw of each. A stack of
 * pending folders drives run(); each folder taken off it gets an index, and files, parents, flags
 * and identities all refer to folders by that index. Paths and identities are later rebuilt from
 * these lists without touching the disk. Roots are meant to pass through realRoots() before run().
 */
#include "duplicates/DuplicateWalk.h"

#include <QSet>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "public/CommonFunction.h"
#include "public/QueueAddition.h"

namespace {

// A folder still to be walked; parent is the index its containing folder already has, or -1 for a
// root.
struct Pending
{
    QString path;
    int parent = -1;
};

bool canOpenFolder(const QString &path)
{
    // O_DIRECTORY and O_NOFOLLOW make the open fail if something else, or a link, now stands at
    // the path.
    const int fd = ::open(FileName::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

DuplicateWalk::DuplicateWalk(const std::atomic<bool> &stop, std::function<void(const QString &)> onFile)
    : m_stop(stop)
    , m_onFile(std::move(onFile))
{ }

QString DuplicateWalk::join(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Built from the stored numbers alone, so a file changed since still gives the identity it had
// during the walk.
ScannedIdentity DuplicateWalk::identityOf(int file) const
{
    const File &seen = m_files.at(file);
    JunkFolderWalk::Entry entry;
    entry.isRegular = true;
    entry.size = seen.size;
    entry.device = seen.device;
    entry.inode = seen.inode;
    entry.modified = seen.modified;
    entry.modifiedNsec = seen.modifiedNsec;
    return ScannedIdentity::fromEntry(entry);
}

ScannedIdentity DuplicateWalk::folderIdentityOf(int folder) const
{
    JunkFolderWalk::Entry entry;
    entry.isDir = true;
    entry.device = m_folderIds.at(folder).device;
    entry.inode = m_folderIds.at(folder).inode;
    return ScannedIdentity::fromEntry(entry);
}

QString DuplicateWalk::filePath(int file) const
{
    const File &f = m_files.at(file);
    const QString &folder = m_folders.at(f.folder);
    QString path;
    path.reserve(folder.size() + 1 + f.nameLength);
    path.append(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    path.append(QStringView(m_names).mid(f.nameAt, f.nameLength));
    return path;
}

QStringList DuplicateWalk::realRoots(const QStringList &paths)
{
    QStringList roots;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        QString root = path;
        // realpath allocates the result itself, hence the free; on failure it returns null and the
        // given path is kept.
        if (char *real = ::realpath(FileName::encode(path).constData(), nullptr)) {
            root = FileName::decode(QByteArray(real));
            std::free(real);
        }
        // "/data//" becomes "/data", while the size test keeps "/" from becoming empty.
        while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
            root.chop(1);
        if (!roots.contains(root))
            roots << root;
    }
    return CommonFunction::removePathForDuplicate(roots);
}

void DuplicateWalk::markIncomplete(int folder)
{
    // Marking climbs to the root, so everything above a marked folder is marked already and the
    // climb can end there. With 0 above 1 above 2, marking 2 sets all three; marking another child
    // of 1 later sets just that child.
    while (folder >= 0 && !m_incomplete.at(folder)) {
        m_incomplete[folder] = true;
        folder = m_parents.at(folder);
    }
}

void DuplicateWalk::run(const QStringList &roots)
{
    const auto stopped = [this] { return m_stop.load(std::memory_order_relaxed); };
    QList<Pending> stack;
    for (const QString &root : roots)
        QueueAddition::queuePush(stack, Pending{root, -1});
    QSet<QPair<quint64, quint64>> seenFiles;
    QSet<QPair<quint64, quint64>> seenFolders;
    static const QString kOwnFiles = QStringLiteral("com.vantoria");

    while (!stack.isEmpty()) {
        if (stopped()) {
            // What was taken so far stays in the lists, and the folder in hand may be half listed.
            // Callers have to ask stopped() before they take an unmarked folder as seen whole.
            m_stopped = true;
            return;
        }
        const Pending pending = *QueueAddition::queuePop(stack);
        JunkFolderWalk::Entry self;
        // The folder was pushed earlier and may be gone or replaced by now; its parent then was
        // not seen whole. A root has no parent to mark.
        if (!JunkFolderWalk::entryAt(pending.path, &self) || !self.isDir) {
            if (pending.parent >= 0)
                markIncomplete(pending.parent);
            continue;
        }
        // Reached again (two roots, a bind mount): its contents are already
        // listed, and the folder holding this second way in cannot be
        // compared as a whole.
        if (seenFolders.contains({self.device, self.inode})) {
            if (pending.parent >= 0)
                markIncomplete(pending.parent);
            continue;
        }
        seenFolders.insert({self.device, self.inode});
        // The index is read before the append, and the four lists must grow together, as one index
        // serves them all.
        const int folder = static_cast<int>(m_folders.size());
        m_folders.append(pending.path);
        m_parents.append(pending.parent);
        m_incomplete.append(false);
        m_folderIds.append(FolderId{self.device, self.inode});

        const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(pending.path);
        // An empty list can mean an empty folder or one that could not be read; only the second is
        // marked, and opening the folder tells them apart.
        if (entries.isEmpty() && !canOpenFolder(pending.path))
            markIncomplete(folder);
        // The marker holds no "/": a path holds it when its folder or its name does.
        const bool ownFolder = pending.path.contains(kOwnFiles);
        for (const JunkFolderWalk::Entry &entry : entries) {
            if (stopped()) {
                m_stopped = true;
                return;
            }
            if (ownFolder || entry.name.contains(kOwnFiles) || CommonFunction::hiddenFile(entry.name) || entry.isLink) {
                markIncomplete(folder);
                continue;
            }
            const QString path = join(pending.path, entry.name);
            // What is mounted there is not walked, so its folder is not seen whole.
            if (entry.isDir && DiskBoundary::stopsAt(path)) {
                markIncomplete(folder);
                continue;
            }
            if (entry.isDir) {
                // Subfolders wait on the stack until this loop ends, so the files directly in one
                // folder are contiguous in m_files.
                QueueAddition::queuePush(stack, Pending{path, folder});
                continue;
            }
            if (!entry.isRegular || entry.size <= 0) {
                markIncomplete(folder);
                continue;
            }
            // Only files with several links are remembered, which keeps the set small. If names a
            // and b share an inode and a comes first, a is taken and b marks the folder it lies
            // in.
            if (entry.links > 1) {
                const QPair<quint64, quint64> id(entry.device, entry.inode);
                if (seenFiles.contains(id)) {
                    markIncomplete(folder);
                    continue;
                }
                seenFiles.insert(id);
            }
            // nameAt is the pool's length before the name is added, so the append must come after.
            // "a.txt" then "bc" in an empty pool get offset 0, length 5 and offset 5, length 2.
            m_files.append(File{entry.size, m_names.size(), int(entry.name.size()), folder, int(entry.modifiedNsec), entry.device,
                entry.inode, entry.modified});
            m_names.append(entry.name);
            if (m_onFile)
                m_onFile(path);
        }
    }
}
