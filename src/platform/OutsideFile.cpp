/*
 * Opens files without blocking, accepts only what fstat calls regular, and reads them up to a byte
 * limit. Both ways of opening end in adopt(), which turns a raw descriptor into a Handle or closes
 * it and records the reason. read(), head() and tail() share readRegular(), which positions the
 * descriptor and lets readToEnd() enforce the limit. Failures go through refuse(), which fills the
 * Result and logs unless the file is missing, so `missing` has to be set before it is called.
 */
#include "platform/OutsideFile.h"

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    // Reached only through lstat: a descriptor that open() gave without following links is never a
    // link itself.
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    return QStringLiteral("not a regular file");
}

bool isMissing(int error)
{
    // ENOTDIR counts too: when a parent in the path is a plain file, nothing can be at the path
    // either.
    return error == ENOENT || error == ENOTDIR;
}

void refuse(OutsideFile::Result *result, const QString &path, const QString &why)
{
    result->why = why;
    if (!result->missing)
        ConsoleLog::log(QStringLiteral("Not reading %1: %2").arg(FileName::display(path), why));
}

int openFlags(OutsideFile::Links links)
{
    // O_NONBLOCK keeps the open of a named pipe without a writer from waiting, before fstat has
    // had a chance to refuse it; O_NOCTTY keeps a terminal at the path from becoming the
    // controlling one.
    return O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == OutsideFile::NoLinks ? O_NOFOLLOW : 0);
}

} // namespace

namespace {

enum class Part {
    Whole, // a longer file than `cap` is refused
    Head, // the first `cap` bytes
    Tail, // the last `cap` bytes
};

QString systemWords(int error)
{
    return SystemReason::words(error);
}

// Reads from where the descriptor stands until the end, at most `cap` bytes
// (cut there when `cut`, else refused one byte past it). The size is not
// trusted: the file may grow, and some regular files say 0 bytes.
bool readToEnd(int fd, qint64 cap, bool cut, qint64 sizeHint, QByteArray *into, QString *why)
{
    // Collected here and moved to `into` only at the end, so a failed read leaves the caller's
    // bytes untouched.
    QByteArray bytes;
    // The hint only saves reallocations. Clamping keeps a huge file from reserving more than
    // `cap`, which must not be negative here.
    bytes.reserve(qsizetype(std::clamp<qint64>(sizeHint, 0, cap)));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *why = systemWords(errno);
            return false;
        }
        if (got == 0)
            break;
        // With a cap of 100000, the first full chunk brings 65536 bytes; a second full one would
        // pass the cap, so 34464 of it are kept and reading stops.
        if (cut && bytes.size() + got >= cap) {
            bytes.append(chunk, qsizetype(cap - bytes.size()));
            break;
        }
        // Exactly `cap` bytes still pass: the next read then gives 0 and ends the loop. One byte
        // more is refused.
        if (bytes.size() + got > cap) {
            *why = QStringLiteral("grew past the %1 bytes read at most").arg(cap);
            return false;
        }
        bytes.append(chunk, qsizetype(got));
    }
    *into = std::move(bytes);
    return true;
}

OutsideFile::Result readRegular(const QString &path, qint64 cap, OutsideFile::Links links, Part part)
{
    const bool cut = part != Part::Whole;
    using Result = OutsideFile::Result;
    Result result;
    // Neither the cap, the part nor the link rule applies to these; the whole list is returned.
    if (path.startsWith(QStringLiteral(":/"))) {
        // Moravel's own lists, compiled into it.
        QFile file(path);
        result.missing = !file.exists();
        if (!file.open(QIODevice::ReadOnly)) {
            refuse(&result, path, file.errorString());
            return result;
        }
        result.bytes = file.readAll();
        result.ok = true;
        return result;
    }
    const OutsideFile::Handle file = OutsideFile::open(path, links, &result);
    if (!file.isOpen())
        return result;
    // Refuses before anything is read; growth after the open is caught by readToEnd(). Head and
    // tail skip this, as they cut instead.
    if (!cut && file.size() > cap) {
        refuse(&result, path, QStringLiteral("%1 bytes, more than the %2 read at most").arg(file.size()).arg(cap));
        return result;
    }
    // For 1000 bytes and a cap of 100 reading starts at 900. A file no longer than the cap is read
    // from its start.
    if (part == Part::Tail && file.size() > cap && ::lseek(file.descriptor(), off_t(file.size() - cap), SEEK_SET) < 0) {
        refuse(&result, path, systemWords(errno));
        return result;
    }
    QString why;
    if (!readToEnd(file.descriptor(), cap, cut, file.size(), &result.bytes, &why)) {
        refuse(&result, path, why);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

// Leaves the other handle at -1, so that its destructor does not close the descriptor now held
// here.
OutsideFile::Handle::Handle(Handle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_size(other.m_size)
    , m_path(std::move(other.m_path))
{ }

OutsideFile::Handle &OutsideFile::Handle::operator=(Handle &&other) noexcept
{
    // Without this check, assigning a handle to itself would close the descriptor it is meant to
    // keep.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_path = std::move(other.m_path);
    }
    return *this;
}

void OutsideFile::Handle::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close harmless, such as the destructor's after an explicit one; the number
    // may belong to another file by then.
    m_fd = -1;
}

QString OutsideFile::Handle::displayPath() const
{
    return FileName::display(m_path);
}

QByteArray OutsideFile::Handle::libraryPath() const
{
    return m_fd < 0 ? QByteArray() : QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd);
}

bool OutsideFile::Handle::readAt(char *into, qint64 length, qint64 offset) const
{
    while (length > 0) {
        // pread may give fewer bytes than asked, hence the loop, and leaves the descriptor's
        // position alone. Asking for 10 bytes at 95 of a 100-byte file gets 5, then 0 at offset
        // 100, and fails.
        const ssize_t n = ::pread(m_fd, into, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString why = n < 0 ? systemWords(errno) : QStringLiteral("it ended at %1 bytes").arg(offset);
            ConsoleLog::log(QStringLiteral("Not reading %1: %2").arg(displayPath(), why));
            return false;
        }
        into += n;
        length -= n;
        offset += n;
    }
    return true;
}

OutsideFile::Result OutsideFile::Handle::readAll(qint64 cap) const
{
    Result result;
    QString why;
    // The rewind is needed because the position may have moved, for instance through an earlier
    // readAll(); this call leaves it at the end of what it read.
    if (m_fd < 0)
        why = QStringLiteral("not open");
    else if (m_size > cap)
        why = QStringLiteral("%1 bytes, more than the %2 read at most").arg(m_size).arg(cap);
    else if (::lseek(m_fd, 0, SEEK_SET) < 0)
        why = systemWords(errno);
    else if (readToEnd(m_fd, cap, false, m_size, &result.bytes, &why))
        result.ok = true;
    if (!result.ok)
        refuse(&result, m_path, why);
    return result;
}

// Holds `fd` (or the open's errno when it is negative) when fstat says a
// regular file; otherwise closes it and says why.
OutsideFile::Handle OutsideFile::adopt(int fd, const QString &path, Links links, Result &result)
{
    OutsideFile::Handle handle;
    if (fd < 0) {
        // Copied first, since later calls may overwrite errno.
        const int error = errno;
        result.missing = isMissing(error);
        // With O_NOFOLLOW a link at the end of the path fails with ELOOP. When links are followed
        // the same error means too many of them, so the system's words are used.
        if (error == ELOOP && links == OutsideFile::NoLinks)
            refuse(&result, path, QStringLiteral("a link"));
        else
            refuse(&result, path, systemWords(error));
        return handle;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        // errno is put into words before ::close() can change it.
        refuse(&result, path, systemWords(errno));
        ::close(fd);
        return handle;
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(&result, path, kindOf(st.st_mode));
        ::close(fd);
        return handle;
    }
    // Only here does the handle take over the descriptor; the refusals above close it themselves
    // and return an empty handle.
    handle.m_fd = fd;
    handle.m_size = qint64(st.st_size);
    handle.m_path = path;
    return handle;
}

OutsideFile::Handle OutsideFile::open(const QString &path, Links links, Result *failure)
{
    Result local;
    Result &result = failure ? *failure : local;
    // Counted as missing, so a caller without a path causes no log line.
    if (path.isEmpty()) {
        result.missing = true;
        result.why = QStringLiteral("no path");
        return Handle();
    }
    return adopt(::open(FileName::encode(path).constData(), openFlags(links)), path, links, result);
}

OutsideFile::Handle OutsideFile::openAt(int folder, const char *name, const QString &path, Links links, Result *failure)
{
    Result local;
    Result &result = failure ? *failure : local;
    // adopt() reads errno for a negative descriptor, so nothing that may change errno should come
    // between the two calls.
    return adopt(::openat(folder, name, openFlags(links)), path, links, result);
}

OutsideFile::Result OutsideFile::read(const QString &path, qint64 cap, Links links)
{
    return readRegular(path, cap, links, Part::Whole);
}

OutsideFile::Result OutsideFile::head(const QString &path, qint64 count, Links links)
{
    return readRegular(path, count, links, Part::Head);
}

OutsideFile::Result OutsideFile::tail(const QString &path, qint64 count, Links links)
{
    return readRegular(path, count, links, Part::Tail);
}

QByteArray OutsideFile::bytes(const QString &path, qint64 cap, Links links)
{
    return read(path, cap, links).bytes;
}

bool OutsideFile::isRegularFile(const QString &path, Links links, QString *why)
{
    struct stat st
    {
    };
    const QByteArray encoded = FileName::encode(path);
    // lstat describes the link itself, so with NoLinks a link is reported as one even when it
    // leads to a regular file.
    const int rc = links == FollowLinks ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st);
    QString reason;
    if (rc != 0)
        reason = systemWords(errno);
    else if (!S_ISREG(st.st_mode))
        reason = kindOf(st.st_mode);
    if (why)
        *why = reason;
    // An empty reason is what marks success, so each failing branch above has to set one.
    return reason.isEmpty();
}
