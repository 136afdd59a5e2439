#include "platform/MadeFile.h"

#include <QCryptographicHash>
#include <QList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/WriteWatch.h"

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

// What the system answers for a list or a value of the open file's
// attributes, grown until it fits; nullopt when it cannot be read.
template <typename Read> std::optional<QByteArray> readGrowing(const Read &read)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t needed = read(nullptr, 0);
        if (needed < 0)
            return std::nullopt;
        QByteArray buffer(qMax<ssize_t>(needed, 1), '\0');
        const ssize_t got = read(buffer.data(), size_t(buffer.size()));
        if (got >= 0)
            return buffer.left(got);
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// A digest of the open file's extended attributes (the ACL among them),
// names and values, in the order of their names; nullopt when they cannot
// be read. A file system without them has none.
std::optional<QByteArray> attributesOf(int fd)
{
    const std::optional<QByteArray> list = readGrowing([fd](char *buffer, size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!list)
        return errno == ENOTSUP ? std::optional<QByteArray>(QCryptographicHash::hash({}, QCryptographicHash::Sha256)) : std::nullopt;
    QList<QByteArray> names = list->split('\0');
    names.removeAll(QByteArray());
    std::sort(names.begin(), names.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray &name : std::as_const(names)) {
        const std::optional<QByteArray> value
            = readGrowing([&](char *buffer, size_t size) { return ::fgetxattr(fd, name.constData(), buffer, size); });
        if (!value)
            return std::nullopt;
        hash.addData(name);
        hash.addData(QByteArray(1, '\0') + QByteArray::number(value->size()) + '\0');
        hash.addData(*value);
    }
    return hash.result();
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
    const bool file = S_ISREG(st.st_mode);
    // Before the bytes are read: a write while they are, or any later, is told.
    if (file) {
        auto watch = std::make_shared<const WriteWatch>(fd);
        if (watch->watching())
            made.m_watch = std::move(watch);
    }
    made.m_digest = file ? digestOf(fd) : QByteArray();
    made.m_attributes = file ? attributesOf(fd) : QByteArray();
    *bytesRead = !file || (!made.m_digest->isEmpty() && made.m_attributes);
    return made;
}

MadeFile MadeFile::recorded(quint64 device, quint64 inode, qint64 size, const struct timespec &modified,
    const std::optional<QByteArray> &digest, const std::optional<QByteArray> &attributes)
{
    MadeFile made;
    made.m_st.st_dev = dev_t(device);
    made.m_st.st_ino = ino_t(inode);
    made.m_st.st_size = off_t(size);
    made.m_st.st_mtim = modified;
    made.m_digest = digest;
    if (!attributes || !isAttributesLine(*attributes))
        return made;
    // "ctime-seconds ctime-nanoseconds mode owner group attributes-digest" ("-" for none).
    const QList<QByteArray> parts = attributes->split(' ');
    made.m_st.st_ctim = timespec{time_t(parts[0].toLongLong()), long(parts[1].toLongLong())};
    made.m_st.st_mode = mode_t(parts[2].toUInt());
    made.m_st.st_uid = uid_t(parts[3].toUInt());
    made.m_st.st_gid = gid_t(parts[4].toUInt());
    made.m_attributes = parts[5] == "-" ? QByteArray() : QByteArray::fromHex(parts[5]);
    return made;
}

QByteArray MadeFile::attributesLine() const
{
    const QByteArray attributes = m_attributes.value_or(QByteArray());
    return QByteArray::number(qint64(m_st.st_ctim.tv_sec)) + ' ' + QByteArray::number(qint64(m_st.st_ctim.tv_nsec)) + ' '
        + QByteArray::number(quint32(m_st.st_mode)) + ' ' + QByteArray::number(quint32(m_st.st_uid)) + ' '
        + QByteArray::number(quint32(m_st.st_gid)) + ' ' + (attributes.isEmpty() ? QByteArray("-") : attributes.toHex());
}

bool MadeFile::isAttributesLine(const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 6)
        return false;
    bool ok[5] = {};
    parts[0].toLongLong(&ok[0]);
    parts[1].toLongLong(&ok[1]);
    parts[2].toUInt(&ok[2]);
    parts[3].toUInt(&ok[3]);
    parts[4].toUInt(&ok[4]);
    const bool hex = parts[5] == "-"
        || (!parts[5].isEmpty() && parts[5].size() % 2 == 0
            && std::all_of(parts[5].cbegin(), parts[5].cend(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
    return ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && hex;
}

bool MadeFile::isSameFile(const struct stat &st) const
{
    return st.st_dev == m_st.st_dev && st.st_ino == m_st.st_ino;
}

bool MadeFile::exchanged(const struct stat &st)
{
    if (m_watch && m_watch->written())
        return false;
    m_st.st_ctim = st.st_ctim;
    return true;
}

// A write within one tick of a coarse clock, or with its time set back,
// keeps the size and the time: the bytes tell it, and a write of the same
// bytes is told by the watch, or else by the change time. That time moves
// with every change of the inode, an exchange of names or a link among
// them, so it is held as Moravel's own last exchange left it, and says
// nothing of a file with other names (whose link moved it). Where the file
// is watched, a moved change time is a rename's (a program's swap of names,
// or an exchange of Moravel's own that set it anew over a write just
// before, which the watch still tells); the names of the folder say nothing
// of it, since a lock file appearing beside it moves them too.
MadeFile::State MadeFile::stateOf(int fd, const struct stat &st) const
{
    if (!isSameFile(st) || st.st_size != m_st.st_size || !sameTime(st.st_mtim, m_st.st_mtim))
        return State::Written;
    const bool known = m_attributes.has_value();
    if (!known && st.st_nlink != 1)
        return State::Written;
    if (known && (st.st_mode != m_st.st_mode || st.st_uid != m_st.st_uid || st.st_gid != m_st.st_gid))
        return State::Written;
    if (S_ISREG(st.st_mode)) {
        if (known) {
            const std::optional<QByteArray> attributes = attributesOf(fd);
            if (!attributes)
                return State::Unknown;
            if (*attributes != *m_attributes)
                return State::Written;
        }
        const QByteArray now = m_digest && !m_digest->isEmpty() ? digestOf(fd) : QByteArray();
        if (now.isEmpty())
            return State::Unknown;
        if (now != *m_digest)
            return State::Written;
    }
    if (!known)
        return State::Unknown;
    if (m_watch && m_watch->written())
        return State::Written;
    if (st.st_nlink > 1)
        return State::Linked;
    if (sameTime(st.st_ctim, m_st.st_ctim))
        return State::Unchanged;
    // Nothing writes into a symbolic link: what could change one is compared above.
    return m_watch || S_ISLNK(st.st_mode) ? State::Unchanged : State::Written;
}

MadeFile::Removal MadeFile::removeFrom(int folder, const QByteArray &entry, int fd, bool linkedToo) const
{
    const auto mayGo = [linkedToo](State state) { return state == State::Unchanged || (linkedToo && state == State::Linked); };
    struct stat now;
    if (::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Removal::Kept;
    const State state = stateOf(fd, now);
    if (!mayGo(state))
        return Removal::Kept;
    // Taken before the bytes were compared: any change since moves it.
    const struct timespec changed = now.st_ctim;
    const auto asChecked = [&](const struct stat &st) { return sameTime(st.st_ctim, changed) && stateOf(fd, st) == state; };
    const bool gone = FileRemover::removeEntry(
        folder, entry, [&](const QByteArray &relative, const struct stat &st) { return !relative.isEmpty() || asChecked(st); });
    if (gone)
        return Removal::Removed;
    if (::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && asChecked(now))
        return Removal::Stuck;
    return Removal::Kept;
}
