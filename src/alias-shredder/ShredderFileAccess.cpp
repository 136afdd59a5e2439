#include "alias-shredder/ShredderFileAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"

namespace {

std::atomic<ShredderFileAccess *> g_access{nullptr};

} // namespace

ShredderFileAccess &ShredderFileAccess::instance()
{
    static ShredderFileAccess standard;
    ShredderFileAccess *access = g_access.load();
    return access ? *access : standard;
}

void ShredderFileAccess::setInstance(ShredderFileAccess *access)
{
    g_access.store(access);
}

int ShredderFileAccess::openForWriting(const QString &path)
{
    // Through the parent the removal uses: no link on the way is followed.
    QByteArray name;
    const int parent = FileRemover::openParent(path, &name);
    if (parent < 0)
        return -1;
    int fd = -1;
    do {
        fd = ::openat(parent, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A file mounted over from elsewhere is not the folder's to overwrite.
    if (fd >= 0 && DiskBoundary(parent).stopsAtOpened(fd)) {
        ::close(fd);
        fd = -1;
        errno = EXDEV;
    }
    const int saved = errno;
    ::close(parent);
    errno = saved;
    return fd;
}

bool ShredderFileAccess::writeAt(int fd, const char *data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        length -= written;
        offset += written;
    }
    return true;
}

bool ShredderFileAccess::sync(int fd)
{
    return ::fsync(fd) == 0;
}

void ShredderFileAccess::close(int fd)
{
    ::close(fd);
}
