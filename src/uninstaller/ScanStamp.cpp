/*
 * Copies a directory entry at scan time and later compares the path with it: kind first, then
 * device and inode, then size and time for anything but a folder. An unset stamp accepts whatever
 * the path holds, even nothing.
 */
#include "uninstaller/ScanStamp.h"

ScanStamp ScanStamp::of(const QString &path)
{
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(path, &entry))
        return ScanStamp();
    return of(entry);
}

ScanStamp ScanStamp::of(const JunkFolderWalk::Entry &entry)
{
    ScanStamp stamp;
    stamp.m_entry = entry;
    return stamp;
}

bool ScanStamp::stillAt(const QString &path) const
{
    if (!m_entry)
        return true;
    JunkFolderWalk::Entry now;
    if (!JunkFolderWalk::entryAt(path, &now))
        return false;
    const JunkFolderWalk::Entry &then = *m_entry;
    if (now.isDir != then.isDir || now.isLink != then.isLink || now.isRegular != then.isRegular)
        return false;
    if (now.device != then.device || now.inode != then.inode)
        return false;
    // A folder's own size and time change with what it holds; the user saw the folder.
    if (then.isDir && !then.isLink)
        return true;
    // An entry marked as both folder and link is compared here too.
    return now.size == then.size && now.modified == then.modified;
}
