/*
 * Builds, writes out and checks a mark made of a file system id and a birth time. of() takes the
 * mark from an entry, line() and parse() carry it through text, and the remaining methods ask the
 * system again and compare. An unknown part never counts as a match.
 */
#include "platform/CopyMark.h"

#include <QList>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

// The entry's birth time, when its file system keeps one.
bool birthOf(int folder, const QByteArray &name, quint64 *inode, qint64 *seconds, qint64 *nanoseconds)
{
    struct statx sx;
    // statx can succeed without giving a birth time, so the returned mask is checked too. On false
    // the outputs are left untouched.
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return false;
    *inode = sx.stx_ino;
    *seconds = sx.stx_btime.tv_sec;
    *nanoseconds = sx.stx_btime.tv_nsec;
    return true;
}

} // namespace

quint64 CopyMark::fileSystemOf(int folder)
{
    struct statfs fs;
    if (::fstatfs(folder, &fs) != 0)
        return 0;
    quint32 parts[2];
    static_assert(sizeof parts == sizeof fs.f_fsid);
    std::memcpy(parts, &fs.f_fsid, sizeof parts);
    // The first half is the low one: parts 1 and 2 give 1 + 2 * 4294967296 = 8589934593.
    return quint64(parts[0]) | (quint64(parts[1]) << 32);
}

CopyMark CopyMark::of(int folder, const QByteArray &name)
{
    CopyMark mark;
    mark.m_fileSystem = fileSystemOf(folder);
    quint64 inode = 0;
    mark.m_born = birthOf(folder, name, &inode, &mark.m_birthSeconds, &mark.m_birthNanoseconds);
    return mark;
}

// With file system 7 and no birth time this gives "7 0 -1", which parse() reads back as not born.
QByteArray CopyMark::line() const
{
    // A birth time of 0 0 is not one: said as unknown.
    return QByteArray::number(m_fileSystem) + ' ' + QByteArray::number(m_born ? m_birthSeconds : 0) + ' '
        + QByteArray::number(m_born ? m_birthNanoseconds : -1);
}

bool CopyMark::parse(const QByteArray &line, CopyMark *mark)
{
    const QList<QByteArray> parts = line.split(' ');
    bool ok[3] = {};
    if (parts.size() != 3)
        return false;
    // The fields are written before they are checked, so *mark is only to be used when parse()
    // answers true.
    mark->m_fileSystem = parts[0].toULongLong(&ok[0]);
    mark->m_birthSeconds = parts[1].toLongLong(&ok[1]);
    mark->m_birthNanoseconds = parts[2].toLongLong(&ok[2]);
    mark->m_born = mark->m_birthNanoseconds >= 0;
    return ok[0] && ok[1] && ok[2] && mark->m_birthNanoseconds < 1000000000;
}

bool CopyMark::isOnItsDisk(int folder) const
{
    // 0 stands for unknown, so two unknown ids must not pass as the same disk.
    return m_fileSystem != 0 && fileSystemOf(folder) == m_fileSystem;
}

bool CopyMark::isTheCopy(int folder, const QByteArray &name, quint64 inode) const
{
    quint64 now = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    return isKnown() && birthOf(folder, name, &now, &seconds, &nanoseconds) && now == inode && seconds == m_birthSeconds
        && nanoseconds == m_birthNanoseconds;
}

bool CopyMark::bornOtherwise(int folder, const QByteArray &name) const
{
    quint64 inode = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    // False also covers a birth time that cannot be read, so it does not prove that the entry is
    // the marked one.
    return m_born && birthOf(folder, name, &inode, &seconds, &nanoseconds)
        && (seconds != m_birthSeconds || nanoseconds != m_birthNanoseconds);
}
