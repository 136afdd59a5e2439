#include "platform/DiskBoundary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/FileName.h"

DiskBoundary::Disk DiskBoundary::diskOf(int folder, const char *name, int flags)
{
    Disk disk;
    // No automount is set off by looking: an automount point not yet mounted
    // has a device of its own and stops the walk all the same.
    flags |= AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    struct statx sx;
    if (::statx(folder, name, flags, STATX_TYPE | STATX_MNT_ID, &sx) == 0) {
        disk.known = true;
        disk.folder = S_ISDIR(sx.stx_mode);
        disk.device = quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
        disk.hasMount = (sx.stx_mask & STATX_MNT_ID) != 0;
        disk.mount = sx.stx_mnt_id;
        disk.mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        return disk;
    }
    // Kernels (or sandboxes) without statx: the device alone.
    struct stat st;
    if (::fstatat(folder, name, &st, flags) == 0) {
        disk.known = true;
        disk.folder = S_ISDIR(st.st_mode);
        disk.device = quint64(st.st_dev);
    }
    return disk;
}

DiskBoundary::DiskBoundary(int folder)
    : m_folder(folder)
    , m_disk(diskOf(folder, "", AT_EMPTY_PATH))
{ }

bool DiskBoundary::differs(const Disk &item) const
{
    if (!item.known)
        return false;
    if (item.mountRoot)
        return true;
    if (!m_disk.known)
        return false;
    const bool mountsKnown = item.hasMount && m_disk.hasMount;
    if (mountsKnown && item.mount != m_disk.mount)
        return true;
    // Overlay file systems give files the device of the layer beneath: only
    // a folder's device tells where it lies, unless the mount is not known.
    return (item.folder || !mountsKnown) && item.device != m_disk.device;
}

bool DiskBoundary::stopsAt(const char *name) const
{
    return differs(diskOf(m_folder, name, 0));
}

bool DiskBoundary::stopsAtOpened(int item) const
{
    return differs(diskOf(item, "", AT_EMPTY_PATH));
}

bool DiskBoundary::stopsAt(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QByteArray folder = FileName::encode(slash == 0 ? QStringLiteral("/") : path.left(slash));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool stops = DiskBoundary(fd).stopsAt(FileName::encode(path.mid(slash + 1)).constData());
    ::close(fd);
    return stops;
}

QString DiskBoundary::itemReason()
{
    return QStringLiteral("it is on another disk");
}

QString DiskBoundary::insideReason()
{
    return QStringLiteral("a folder inside it is on another disk");
}
