#include "platform/FileAttributes.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// What the process may not set, or the file system does not keep: left
// out, as a copy by a user's own tools leaves it out.
bool mayNotSet(int error)
{
    return error == EPERM || error == EACCES || error == ENOTSUP;
}

QByteArray valueOf(int fd, const QByteArray &name, int *error)
{
    QByteArray value;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            break;
        value.resize(size);
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0) {
            value.resize(got);
            *error = 0;
            return value;
        }
        // Grown between the two calls: ask again.
        if (errno != ERANGE)
            break;
    }
    *error = errno ? errno : EIO;
    return {};
}

} // namespace

QList<QByteArray> FileAttributes::names(int fd, bool *ok)
{
    if (ok)
        *ok = false;
    QByteArray list;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return {};
        list.resize(size);
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), size_t(list.size()));
        if (got >= 0) {
            list.resize(got);
            if (ok)
                *ok = true;
            QList<QByteArray> names = list.split('\0');
            names.removeAll(QByteArray());
            return names;
        }
        if (errno != ERANGE)
            return {};
    }
    errno = ERANGE;
    return {};
}

int FileAttributes::copy(int from, const struct stat &fromStat, int to, QByteArray *what)
{
    const auto failed = [what](const QByteArray &name, int error) {
        if (what)
            *what = name;
        return error ? error : EIO;
    };
    struct stat st;
    if (::fstat(to, &st) != 0)
        return failed("owner", errno);
    if ((st.st_uid != fromStat.st_uid || st.st_gid != fromStat.st_gid) && ::fchown(to, fromStat.st_uid, fromStat.st_gid) != 0
        && errno != EPERM)
        return failed("owner", errno);

    bool listed = false;
    const QList<QByteArray> carried = names(from, &listed);
    if (!listed && errno != ENOTSUP)
        return failed("extended attributes", errno);
    for (const QByteArray &name : names(to)) {
        // Security labels are the system's to give.
        if (!carried.contains(name) && !name.startsWith("security.") && ::fremovexattr(to, name.constData()) != 0 && errno != ENODATA
            && !mayNotSet(errno))
            return failed(name, errno);
    }
    for (const QByteArray &name : carried) {
        int error = 0;
        const QByteArray value = valueOf(from, name, &error);
        if (error == ENODATA)
            continue; // gone since it was listed
        if (error != 0)
            return failed(name, error);
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && !mayNotSet(errno))
            return failed(name, errno);
    }
    // Last: a change of owner clears the set-id bits, and the mode agrees
    // with the ACL just set (its mask is the group's bits).
    if (::fchmod(to, fromStat.st_mode & 07777) != 0)
        return failed("mode", errno);
    return 0;
}
