#include "platform/DiskBoundary.h"

#include <QList>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "platform/FileName.h"
#include "platform/FolderTreeWalk.h"

namespace {

void fillStat(const struct statx &sx, struct stat *st)
{
    *st = {};
    st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st->st_ino = sx.stx_ino;
    st->st_mode = sx.stx_mode;
    st->st_nlink = sx.stx_nlink;
    st->st_uid = sx.stx_uid;
    st->st_gid = sx.stx_gid;
    st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st->st_size = off_t(sx.stx_size);
    st->st_blksize = blksize_t(sx.stx_blksize);
    st->st_blocks = blkcnt_t(sx.stx_blocks);
    st->st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    st->st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st->st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
}

// The mount table is read whole; a table past this is no desktop's, and the
// walk answers instead.
constexpr qsizetype kTableCap = 16 * 1024 * 1024;

// The kernel writes a space, tab, newline or backslash of a mount point as
// a backslash and three octal digits.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Every mount point of this process's mount table; false when it cannot be read.
bool mountPoints(std::vector<QByteArray> *points)
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray table;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || table.size() + n > kTableCap) {
            ::close(fd);
            if (n != 0)
                return false;
            break;
        }
        table.append(buffer, n);
    }
    // "id parent major:minor root mount-point options ...": the fifth field.
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4)
            points->push_back(unescaped(fields.at(4)));
    }
    return !points->empty();
}

// The path the kernel gives the open item, checked to name it still; empty
// when there is none to trust (too long, removed, outside this root).
QByteArray kernelPath(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray path(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.constData(), path.data(), size_t(path.size()));
    if (n <= 0 || n >= path.size())
        return QByteArray();
    path.truncate(n);
    struct stat named;
    struct stat opened;
    if (!path.startsWith('/') || ::fstatat(AT_FDCWD, path.constData(), &named, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0
        || ::fstat(fd, &opened) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return QByteArray();
    return path;
}

} // namespace

DiskBoundary::Disk DiskBoundary::diskOf(int folder, const char *name, int flags, struct stat *st)
{
    Disk disk;
    // No automount is set off by looking: an automount point not yet mounted
    // has a device of its own and stops the walk all the same.
    flags |= AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    struct statx sx;
    const unsigned int mask = (st ? STATX_BASIC_STATS : STATX_TYPE) | STATX_MNT_ID;
    if (::statx(folder, name, flags, mask, &sx) == 0) {
        disk.known = true;
        disk.folder = S_ISDIR(sx.stx_mode);
        disk.device = quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
        disk.hasMount = (sx.stx_mask & STATX_MNT_ID) != 0;
        disk.mount = sx.stx_mnt_id;
        disk.mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        if (st)
            fillStat(sx, st);
        return disk;
    }
    // Kernels (or sandboxes) without statx: the device alone.
    struct stat own;
    struct stat *seen = st ? st : &own;
    if (::fstatat(folder, name, seen, flags) == 0) {
        disk.known = true;
        disk.folder = S_ISDIR(seen->st_mode);
        disk.device = quint64(seen->st_dev);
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

bool DiskBoundary::look(const char *name, struct stat *st, bool *otherDisk) const
{
    errno = 0;
    const Disk disk = diskOf(m_folder, name, 0, st);
    if (!disk.known) {
        if (errno == 0)
            errno = ENOENT;
        return false;
    }
    *otherDisk = differs(disk);
    return true;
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

QString DiskBoundary::fileInsideReason()
{
    return QStringLiteral("a file inside it is on another disk");
}

QString DiskBoundary::reasonFor(Inside inside)
{
    switch (inside) {
    case Inside::Folder:
        return insideReason();
    case Inside::File:
        return fileInsideReason();
    case Inside::Nothing:
        break;
    }
    return QString();
}

DiskBoundary::Inside DiskBoundary::mountedBelow(int folder, const QByteArray &name)
{
    const int fd = ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Inside::Nothing;
    std::vector<QByteArray> points;
    const QByteArray path = kernelPath(fd);
    ::close(fd);
    Inside inside = Inside::Nothing;
    if (!path.isEmpty() && mountPoints(&points)) {
        const QByteArray prefix = path == "/" ? path : path + '/';
        for (const QByteArray &point : points) {
            if (point.size() <= prefix.size() || !point.startsWith(prefix))
                continue;
            struct stat st;
            // One that cannot be looked at counts as the worse kind.
            if (::fstatat(AT_FDCWD, point.constData(), &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0 || S_ISDIR(st.st_mode))
                return Inside::Folder;
            inside = Inside::File;
        }
        return inside;
    }
    // No table to trust: every entry of the tree is looked at.
    struct stat rootStat;
    if (::fstatat(folder, name.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) != 0)
        return Inside::Nothing;
    FolderTreeWalk::walk(
        folder, name, rootStat, [](int, const QByteArray &, const QByteArray &, const struct stat &) { return true; }, {}, &inside);
    return inside;
}
