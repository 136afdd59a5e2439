/*
 * Keeps up to two marks for a trashed bundle, its device and inode and its cleaned Trash path;
 * contains accepts either. noteBefore has to run while the bundle is still at its old path,
 * noteAfter once the new one is known.
 */
#include "uninstaller/OwnTrashMoves.h"

#include <QDir>

#include "platform/JunkFolderWalk.h"

OwnTrashMoves &OwnTrashMoves::shared()
{
    static OwnTrashMoves instance;
    return instance;
}

void OwnTrashMoves::noteBefore(const QString &bundlePath)
{
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(bundlePath, &entry))
        return;
    QMutexLocker locker(&m_lock);
    m_files.insert({entry.device, entry.inode});
}

void OwnTrashMoves::noteAfter(const QString &trashedPath)
{
    if (trashedPath.isEmpty())
        return;
    QMutexLocker locker(&m_lock);
    m_paths.insert(QDir::cleanPath(trashedPath));
}

bool OwnTrashMoves::contains(const QString &path) const
{
    JunkFolderWalk::Entry entry;
    const bool exists = JunkFolderWalk::entryAt(path, &entry);
    QMutexLocker locker(&m_lock);
    if (m_paths.contains(QDir::cleanPath(path)))
        return true;
    // With nothing at the path there is no inode to compare.
    return exists && m_files.contains({entry.device, entry.inode});
}

void OwnTrashMoves::clear()
{
    QMutexLocker locker(&m_lock);
    m_paths.clear();
    m_files.clear();
}
