/*
 * Makes a folder refuse changes from construction until unlock() or destruction, by permission
 * bits for an ordinary user and by an inode flag for root.
 */
#include "LockedFolder.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

LockedFolder::LockedFolder(const QString &folder)
    : m_folder(folder)
    , m_locked(set(folder, true))
{ }

LockedFolder::~LockedFolder()
{
    unlock();
}

bool LockedFolder::unlock()
{
    if (!m_locked)
        return true;
    // A failed unlock leaves m_locked true, so the destructor tries once more.
    m_locked = !set(m_folder, false);
    return !m_locked;
}

bool LockedFolder::set(const QString &folder, bool lock)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::geteuid() != 0)
        return ::chmod(name.constData(), lock ? 0555 : 0755) == 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first, so only the immutable bit changes and the others survive.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = lock ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
