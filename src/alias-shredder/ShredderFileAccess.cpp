/*
 * Carries out the shredder's open, write, flush and removal calls on descriptors and folder
 * handles, through whichever access is installed. A file is opened, written piece by piece with
 * each piece started towards the disk and later settled, then synced and removed before its
 * descriptor is closed. Failures come back as return values, and after a failed open the caller
 * also reads errno.
 */
#include "alias-shredder/ShredderFileAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/DiskBoundary.h"

namespace {

std::atomic<ShredderFileAccess *> g_access{nullptr};

} // namespace

ShredderFileAccess &ShredderFileAccess::instance()
{
    static ShredderFileAccess standard;
    ShredderFileAccess *access = g_access.load();
    return access ? *access : standard;
}

// The shredder keeps the reference from instance() while it works on a file, so an installed
// access must outlive any running job.
void ShredderFileAccess::setInstance(ShredderFileAccess *access)
{
    g_access.store(access);
}

int ShredderFileAccess::openForWriting(int folder, const QByteArray &name, const QString &)
{
    int fd = -1;
    do {
        // Without O_TRUNC the old length stays, and the passes write over the existing bytes;
        // O_NONBLOCK keeps a FIFO without a reader from hanging the open.
        fd = ::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A file mounted over from elsewhere is not the folder's to overwrite.
    if (fd >= 0 && DiskBoundary(folder).stopsAtOpened(fd)) {
        ::close(fd);
        fd = -1;
        // Set after the close, which could change errno; shredFileAt turns EXDEV into OtherDisk.
        errno = EXDEV;
    }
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
        // No progress counts as failure, or the loop could spin forever.
        if (written == 0)
            return false;
        // If 400000 of 1000000 bytes were written, the next round writes 600000 from 400000
        // further on.
        data += written;
        length -= written;
        offset += written;
    }
    return true;
}

void ShredderFileAccess::startWriting(int fd, qint64 offset, qint64 length)
{
    ::sync_file_range(fd, off_t(offset), off_t(length), SYNC_FILE_RANGE_WRITE);
}

bool ShredderFileAccess::settle(int fd, qint64 offset, qint64 length)
{
    int done = -1;
    do {
        done = ::sync_file_range(
            fd, off_t(offset), off_t(length), SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    } while (done != 0 && errno == EINTR);
    if (done == 0)
        return true;
    // A file system without it still keeps the bound, at the cost of the whole file.
    if (errno == ENOSYS || errno == EINVAL || errno == ESPIPE)
        return ::fdatasync(fd) == 0;
    return false;
}

bool ShredderFileAccess::sync(int fd)
{
    return ::fsync(fd) == 0;
}

void ShredderFileAccess::close(int fd)
{
    ::close(fd);
}

HeldRemoval::Outcome ShredderFileAccess::remove(
    int folder, const QByteArray &name, const ScannedIdentity &expected, const QString &, QString *why)
{
    return HeldRemoval::remove(folder, name, expected, why);
}
