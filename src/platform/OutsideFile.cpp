#include "platform/OutsideFile.h"

#include "platform/ConsoleLog.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    return QStringLiteral("not a regular file");
}

bool isMissing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

void refuse(OutsideFile::Result *result, const QString &path, const QString &why)
{
    result->why = why;
    if (!result->missing)
        ConsoleLog::log(QStringLiteral("Not reading %1: %2").arg(path, why));
}

int openFlags(OutsideFile::Links links)
{
    return O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == OutsideFile::NoLinks ? O_NOFOLLOW : 0);
}

} // namespace

namespace {

enum class Part {
    Whole, // a longer file than `cap` is refused
    Head, // the first `cap` bytes
    Tail, // the last `cap` bytes
};

OutsideFile::Result readRegular(const QString &path, qint64 cap, OutsideFile::Links links, Part part)
{
    const bool cut = part != Part::Whole;
    using Result = OutsideFile::Result;
    Result result;
    if (path.isEmpty()) {
        result.missing = true;
        result.why = QStringLiteral("no path");
        return result;
    }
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
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), openFlags(links));
    if (fd < 0) {
        const int error = errno;
        result.missing = isMissing(error);
        if (error == ELOOP && links == OutsideFile::NoLinks)
            refuse(&result, path, QStringLiteral("a link"));
        else
            refuse(&result, path, QString::fromLocal8Bit(std::strerror(error)));
        return result;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        refuse(&result, path, QString::fromLocal8Bit(std::strerror(error)));
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(&result, path, kindOf(st.st_mode));
        return result;
    }
    if (!cut && st.st_size > cap) {
        ::close(fd);
        refuse(&result, path, QStringLiteral("%1 bytes, more than the %2 read at most").arg(qint64(st.st_size)).arg(cap));
        return result;
    }
    if (part == Part::Tail && st.st_size > cap && ::lseek(fd, off_t(st.st_size - cap), SEEK_SET) < 0) {
        const int error = errno;
        ::close(fd);
        refuse(&result, path, QString::fromLocal8Bit(std::strerror(error)));
        return result;
    }
    // Read until the end rather than trusting the size: the file may grow, and
    // some regular files say 0 bytes. One byte past the cap tells it is over.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(st.st_size, cap)));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            refuse(&result, path, QString::fromLocal8Bit(std::strerror(error)));
            return result;
        }
        if (got == 0)
            break;
        if (cut && bytes.size() + got >= cap) {
            bytes.append(chunk, qsizetype(cap - bytes.size()));
            break;
        }
        if (bytes.size() + got > cap) {
            ::close(fd);
            refuse(&result, path, QStringLiteral("grew past the %1 bytes read at most").arg(cap));
            return result;
        }
        bytes.append(chunk, qsizetype(got));
    }
    ::close(fd);
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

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
    const QByteArray encoded = QFile::encodeName(path);
    const int rc = links == FollowLinks ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st);
    QString reason;
    if (rc != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        reason = kindOf(st.st_mode);
    if (why)
        *why = reason;
    return reason.isEmpty();
}
