#include "alias-shredder/ShredderFileAccess.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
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
