#pragma once

#include <QString>
#include <QtGlobal>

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

    // What a removal that stayed for it says: of the item itself, and of a
    // folder that holds one.
    static QString itemReason();
    static QString insideReason();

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
    static Disk diskOf(int folder, const char *name, int flags);
    bool differs(const Disk &item) const;

    int m_folder;
    Disk m_disk;
};
