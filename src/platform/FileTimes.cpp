/*
 * Looks up a file's times through one shared statx call, the public methods choosing which time
 * will do.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FileName.h"

namespace {

enum class Which { Birth, Modified, BirthOrModified };

QDateTime dateOf(const struct statx_timestamp &t)
{
    // 12 s and 345678901 ns give 12345 ms; the remaining nanoseconds are cut off.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

QDateTime timeOf(const QString &path, Which which)
{
    struct statx st;
    if (path.isEmpty() || ::statx(AT_FDCWD, FileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0)
        return {};
    // The mask says which times the file system really supplied; without this test an unfilled
    // field would pass for a real date.
    const bool hasBirth = (st.stx_mask & STATX_BTIME) != 0;
    const bool hasModified = (st.stx_mask & STATX_MTIME) != 0;
    if (which != Which::Modified && hasBirth)
        return dateOf(st.stx_btime);
    if (which != Which::Birth && hasModified)
        return dateOf(st.stx_mtime);
    return {};
}

} // namespace

QDateTime FileTimes::birth(const QString &path)
{
    return timeOf(path, Which::Birth);
}

QDateTime FileTimes::modified(const QString &path)
{
    return timeOf(path, Which::Modified);
}

QDateTime FileTimes::birthOrModified(const QString &path)
{
    return timeOf(path, Which::BirthOrModified);
}
