#include "platform/MadeFile.h"

#include <QCryptographicHash>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileRemover.h"

namespace {

// The digest of the open file's bytes; empty when they cannot be read.
QByteArray digestOf(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(chunk.size()), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QByteArray();
        if (got == 0)
            return hash.result();
        hash.addData(QByteArrayView(chunk.constData(), got));
        at += got;
    }
}

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

MadeFile MadeFile::of(int fd, const struct stat &st, bool *bytesRead)
{
    MadeFile made;
    made.m_st = st;
    made.m_digest = S_ISREG(st.st_mode) ? digestOf(fd) : QByteArray();
    *bytesRead = !S_ISREG(st.st_mode) || !made.m_digest->isEmpty();
    return made;
}

MadeFile MadeFile::recorded(
    quint64 device, quint64 inode, qint64 size, const struct timespec &modified, const std::optional<QByteArray> &digest)
{
    MadeFile made;
    made.m_st.st_dev = dev_t(device);
    made.m_st.st_ino = ino_t(inode);
    made.m_st.st_size = off_t(size);
    made.m_st.st_mtim = modified;
    made.m_digest = digest;
    return made;
}

bool MadeFile::isSameFile(const struct stat &st) const
{
    return st.st_dev == m_st.st_dev && st.st_ino == m_st.st_ino;
}

// A write within one tick of a coarse clock, or with its time set back,
// keeps the size and the time: only the bytes tell it. The change time tells
// nothing here, since each exchange of names moves it.
MadeFile::State MadeFile::stateOf(int fd, const struct stat &st) const
{
    if (!isSameFile(st) || st.st_nlink != 1 || st.st_size != m_st.st_size || !sameTime(st.st_mtim, m_st.st_mtim))
        return State::Written;
    if (!S_ISREG(st.st_mode))
        return State::Unchanged;
    const QByteArray now = m_digest && !m_digest->isEmpty() ? digestOf(fd) : QByteArray();
    if (now.isEmpty())
        return State::Unknown;
    return now == *m_digest ? State::Unchanged : State::Written;
}

MadeFile::Removal MadeFile::removeFrom(int folder, const QByteArray &entry, int fd) const
{
    struct stat now;
    if (::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || stateOf(fd, now) != State::Unchanged)
        return Removal::Kept;
    // Taken before the bytes were compared: any write since moves it.
    const struct timespec changed = now.st_ctim;
    const bool gone = FileRemover::removeEntry(folder, entry, [&](const QByteArray &relative, const struct stat &st) {
        return !relative.isEmpty() || (sameTime(st.st_ctim, changed) && stateOf(fd, st) == State::Unchanged);
    });
    if (gone)
        return Removal::Removed;
    if (::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameTime(now.st_ctim, changed)
        && stateOf(fd, now) == State::Unchanged)
        return Removal::Stuck;
    return Removal::Kept;
}
