#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct stat;

// Where every walk that removes, copies, shreds or sums stops: an entry on
// another disk than the folder holding it. That is the root of a mount (a
// bind mount of the same disk shows only there: statx's mount-root mark and
// mount id, where the kernel has them), another mount, or a folder whose
// device differs from the folder's. Whatever is mounted there is not part of
// the user's clutter: it stays, is never entered and counts in no size.
class DiskBoundary
{
public:
    // Reads what disk the open folder `folder` lies on; its entries are then
    // checked against it. The descriptor must stay open while this is used.
    explicit DiskBoundary(int folder);

    // True when the entry `name` of the folder lies on another disk (a link
    // is looked at as itself). False when it cannot be looked at.
    bool stopsAt(const char *name) const;
    // The same for an item already opened below the folder: what was opened
    // is what is checked.
    bool stopsAtOpened(int item) const;

    // The same by path: the item at `path` and the folder holding it, no
    // link followed at the end.
    static bool stopsAt(const QString &path);

    // One look at the entry `name` for walks that need what it is as well:
    // *st gets what lstat would, *otherDisk whether stopsAt would say so. A
    // file counts too: a bind mount of a single file shows only here, never
    // in its device. False, errno set, when it cannot be looked at.
    bool look(const char *name, struct stat *st, bool *otherDisk) const;

    // What lies on another disk inside a folder; a folder says more than a file.
    enum class Inside { Nothing, File, Folder };

    // What is mounted below the entry `name` of the open folder (the entry's
    // own mount is stopsAt's): a rename of the folder carries all of it
    // along. Read from the mount table (/proc/self/mountinfo, once), the
    // mount points below the path the kernel gives the entry's handle; where
    // that cannot tell, a walk of the tree (FolderTreeWalk). Nothing for an
    // entry that is no folder.
    static Inside mountedBelow(int folder, const QByteArray &name);

    // What a removal that stayed for it says: of the item itself, and of a
    // folder that holds one (a folder, or only a file, on another disk).
    static QString itemReason();
    static QString insideReason();
    static QString fileInsideReason();
    // insideReason or fileInsideReason; empty for Nothing.
    static QString reasonFor(Inside inside);

private:
    struct Disk
    {
        bool known = false;
        bool folder = false;
        quint64 device = 0;
        bool hasMount = false; // the kernel told the mount id
        quint64 mount = 0;
        bool mountRoot = false;
    };
    // *st, when given, gets what an lstat would (from the same call).
    static Disk diskOf(int folder, const char *name, int flags, struct stat *st = nullptr);
    bool differs(const Disk &item) const;

    int m_folder;
    Disk m_disk;
};
